/*
 * Checks the two views of the reward popup: the progress slots while the elite is still being
 * earned, and the claim view with its dancing model once it is ready. Open() plays out the setup
 * in a fixed order, because the popup picks its view and its filled slots from the elite's state
 * and the stored count. The unlock tests then check that leaving the claim view loads home once,
 * with the character still locked when no reward was given.
 */
#include "screens/popups/RewardPopup.h"
#include "screens/settings/YesNoPopup.h"
#include "tests/screens/results/ResultMatch.h"

#include "framework/settings/Settings.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

#include <string>
#include <vector>

using namespace floatfall;
using tarvix::common::Settings;

namespace {

/// The shipped reward popup opened over a finished small match that advanced an elite character.
class Reward : public resultstest::ResultMatch {
protected:
    /// Opens the popup with the stored reward count at `count`; `ready` marks the elite earned.
    RewardPopup* Open(int count, bool ready = false) {
        Start(3);
        elite = AdvanceElite();
        EXPECT_NE(elite, nullptr);
        // Marks the elite as ready to claim, which is not the same as owned: Unlocked() stays
        // false until the claim succeeds.
        if (ready) elite->UnlockElite();
        // Stored before Show, since the popup's slots follow from this count.
        Settings::SetRewardCount(count);
        RewardPopup* popup = stack->Show<RewardPopup>();
        Frames(1);
        return popup;
    }
    /// Which slots show the filled picture, "x" filled and "." empty.
    static std::string Slots(const RewardPopup& popup) {
        std::string s;
        for (const auto& image : popup.images)
            s += image->sprite == popup.active ? 'x' : '.';
        return s;
    }

    CharacterData* elite = nullptr;
};

// With a count of 3, slots one and two are filled on opening and slot three follows with the
// animation, so "xx..." becomes "xxx..".
TEST_F(Reward, ProgressFillsTheEarlierSlotsAtOnceAndTheNewestWithItsPop) {
    const struct {
        int count;
        const char* atOnce;
        const char* after;
    } cases[] = {{1, ".....", "x...."}, {3, "xx...", "xxx.."}, {4, "xxx..", "xxxx."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        engine::Engine::Reset();
        SetUp();
        RewardPopup* popup = Open(c.count);
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->process->activeSelf());
        EXPECT_FALSE(popup->getReward->activeSelf());
        EXPECT_TRUE(popup->avatar->sprite == elite->icon);
        ASSERT_EQ(popup->images.size(), 5u);
        EXPECT_EQ(Slots(*popup), c.atOnce);
        // Open() has already run one frame, so these bring the total to 36, or 0.6 s at 60 frames
        // per second, the last moment before the fill shows.
        Frames(35);
        EXPECT_EQ(Slots(*popup), c.atOnce);
        // 0.6 s after opening the newest slot fills, grows to 1.2 and comes back to 1.
        Frames(2);
        EXPECT_EQ(Slots(*popup), c.after);
        // The count is one-based and the slots zero-based, so count 3 animates index 2.
        const engine::Transform& newest = popup->images[static_cast<std::size_t>(c.count - 1)]->transform();
        Frames(14);
        EXPECT_NEAR(newest.localScale().x, 1.2f, 0.03f);
        Frames(20);
        EXPECT_FLOAT_EQ(newest.localScale().x, 1.f);
        EXPECT_EQ(homeLoads, 0);
    }
}

TEST_F(Reward, AReadyEliteDancesInTheClaimViewWhereClosingDoesNothing) {
    RewardPopup* popup = Open(0, true);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->process->activeSelf());
    EXPECT_TRUE(popup->getReward->activeSelf());
    EXPECT_TRUE(popup->avatar->sprite == elite->icon);
    EXPECT_TRUE(popup->images.empty());
    // The model stands at the anchor, dancing, drawn over the user interface.
    const engine::Transform& anchor = popup->parentModel->transform();
    ASSERT_EQ(anchor.childCount(), 1);
    engine::GameObject& model = anchor.GetChild(0)->gameObject();
    EXPECT_EQ(model.transform().localPosition(), engine::Vector3(0.f, 0.f, 0.f));
    // Every part is checked, as one left on another layer or sorting order would not be drawn with
    // the rest of the model.
    const auto parts = model.GetComponentsInChildren<engine::MeshRenderer>(true);
    ASSERT_FALSE(parts.empty());
    for (const engine::MeshRenderer* part : parts) {
        EXPECT_EQ(part->sortingOrder, RewardPopup::ModelSortingOrder);
        EXPECT_EQ(part->gameObject().layer(), RewardPopup::UiLayer);
    }
    auto* animator = model.GetComponentInChildren<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Dance")) << animator->currentState();
    // Closing is ignored in this view: the popup must still be on top after half a second, with no
    // home load.
    popup->OnClose();
    Frames(30);
    EXPECT_EQ(Top<RewardPopup>(), popup);
    EXPECT_EQ(homeLoads, 0);
}

TEST_F(Reward, UnlockingWithoutAVideoShowsTheNoticeAndGoesHomeWithNothingUnlocked) {
    // Set before the popup opens, so no rewarded video is available when the unlock asks for one.
    ConfigureAds("none");
    RewardPopup* popup = Open(0, true);
    ASSERT_NE(popup, nullptr);
    popup->UnlockCharacter();
    EXPECT_NE(Top<YesNoPopup>(), nullptr);
    Frames(2);
    EXPECT_EQ(homeLoads, 1);
    EXPECT_FALSE(elite->Unlocked());
}

TEST_F(Reward, UnlockingWithNoEliteLeftStillGoesHome) {
    RewardPopup* popup = Open(0, true);
    ASSERT_NE(popup, nullptr);
    // Taken away after opening, so the claim view is already up when the unlock finds no current
    // elite; the fixture's own pointer still serves the last check.
    game->currentEliteCharacter = nullptr;
    popup->UnlockCharacter();
    // Sixteen seconds leave room for a 15 s rewarded video to finish; home must then have loaded
    // exactly once.
    Frames(60 * 16);
    EXPECT_EQ(homeLoads, 1);
    EXPECT_FALSE(elite->Unlocked());
}

} // namespace
