/*
 * Drives the rating popup through its three exits: rating with a choice, rating without one, and
 * closing. Every test opens it on a frame stack, then checks the lit stars, the stored rating
 * settings, the reported events and the requests to open a web address. The review value is a
 * zero-based star index, with -1 for no choice, and that same number goes into the event.
 */
#include "screens/popups/RateMePopup.h"
#include "tests/ads/AdsTest.h"
#include "tests/screens/settings/FrameStackScene.h"

#include "framework/frames/StackUI.h"
#include "framework/settings/Settings.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/sdk/UrlOpener.h"

#include <string>
#include <vector>

using engine::sdk::UrlOpener;
using floatfall::RateMePopup;
using floatfall::RateStar;
using tarvix::common::Settings;

namespace {

/// The shipped rating popup on a frame stack, after level 10.
class RateMe : public adstest::AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        UrlOpener::Reset();
        // Events recorded during setup are dropped, so Events() holds what the test itself causes.
        ClearEvents();
        // The level reappears in the expected event names as "after_10_level".
        Settings::SetCurrentLevel(10);
        stack = settingstest::MakeFrameStack();
    }
    RateMePopup* Open() {
        RateMePopup* popup = stack->Show<RateMePopup>();
        Frames(1);
        return popup;
    }
    static int Lit(const RateMePopup& popup) {
        int n = 0;
        for (const auto& star : popup.stars)
            n += star->activeSelf() ? 1 : 0;
        return n;
    }
    /// Taps the star button at zero-based `index` of the design.
    static void Tap(RateMePopup& popup, int index) {
        // The entries in `stars` are the objects switched on when lit; the RateStar that takes the
        // tap sits on their parent.
        popup.stars[static_cast<std::size_t>(index)]
            ->transform()
            .parent()
            ->gameObject()
            .GetComponent<RateStar>()
            ->Choose();
    }

    tarvix::common::StackUI* stack = nullptr;
};

TEST_F(RateMe, OpeningCountsTheShowingAndEachStarLightsItselfAndThoseBefore) {
    RateMePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->stars.size(), 5u);
    EXPECT_EQ(Settings::RateCount(), 1);
    EXPECT_EQ(popup->review, -1);
    EXPECT_EQ(Lit(*popup), 0);
    // The order goes down as well as up: after index 2 lights three stars, index 0 must put two of
    // them out again.
    for (int index : {2, 0, 4, 3}) {
        Tap(*popup, index);
        EXPECT_EQ(popup->review, index);
        EXPECT_EQ(Lit(*popup), index + 1);
    }
    popup->SetStar(-1);
    EXPECT_EQ(Lit(*popup), 0);
}

TEST_F(RateMe, RatingReportsTheChoiceAndOnlyAHighOneOpensTheStorePage) {
    const struct {
        int star; // zero-based star tapped, -1 none
        const char* event;
        bool store;
    } cases[] = {
        {4, "rate_us after_10_level 4", true},
        {3, "rate_us after_10_level 3", false},
        {0, "rate_us after_10_level 0", false},
        {-1, "rate_us after_10_level -1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        // SetUp also empties the event and address records, so the exact counts below belong to
        // one case.
        engine::Engine::Reset();
        SetUp();
        RateMePopup* popup = Open();
        ASSERT_NE(popup, nullptr);
        if (c.star >= 0) Tap(*popup, c.star);
        popup->Rate();
        EXPECT_TRUE(Settings::Rated());
        EXPECT_EQ(Events(), (std::vector<std::string>{c.event}));
        // Index 4, the fifth star, is the one that opens the page; index 3 already does not.
        ASSERT_EQ(UrlOpener::Requests().size(), c.store ? 1u : 0u);
        if (c.store) {
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix check.
            EXPECT_EQ(UrlOpener::Requests()[0].rfind("https://", 0), 0u);
            EXPECT_NE(UrlOpener::Requests()[0].find(engine::Application::identifier()), std::string::npos);
        }
        Frames(30);
        EXPECT_EQ(stack->Current(), nullptr);
    }
}

// The first dismissal counts one showing and leaves the popup unrated. The second brings the count
// to 2 and sets the rated flag although Rate() was not called, so no event is reported.
TEST_F(RateMe, TheSecondDismissalStopsTheAsking) {
    Open()->OnClose();
    Frames(30);
    EXPECT_EQ(stack->Current(), nullptr);
    EXPECT_EQ(Settings::RateCount(), 1);
    EXPECT_FALSE(Settings::Rated());
    Open()->OnClose();
    Frames(30);
    EXPECT_EQ(Settings::RateCount(), 2);
    EXPECT_TRUE(Settings::Rated());
    EXPECT_TRUE(Events().empty());
}

} // namespace
