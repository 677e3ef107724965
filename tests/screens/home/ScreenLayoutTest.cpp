// Where the home screen's and the shop's controls land on the screen with the home banner shown,
// at the window shapes the game is played in: inside the window, off the banner, apart.
#include "screens/shop/ItemCharacterView.h"
#include "screens/shop/ShopCharacterView.h"
#include "screens/shop/ShopUI.h"
#include "tests/screens/home/HomeScene.h"
#include "tests/screens/LayoutChecks.h"

#include "match/resources/GameResource.h"

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <string>
#include <utility>
#include <vector>

using namespace floatfall;
using engine::Rect;

namespace {

using namespace layouttest;

// LoadAt must run before ExpectLaidOut, because it fills in the banner and window rectangles that
// the controls are measured against.
class ScreenLayout : public hometest::HomeScene {
protected:
    void TearDown() override {
        // The window size is global and would carry over into whichever test runs next, so the
        // default portrait size is put back.
        engine::Screen::SetSize(540, 960);
        HomeScene::TearDown();
    }
    /// The home screen in a window of `size`, with its banner on screen.
    void LoadAt(WindowSize size) {
        // The size is set before the scene loads, so the screen is built for this window from its
        // first frame.
        engine::Screen::SetSize(size.width, size.height);
        Load();
        // Together with Load's own frame this is about 0.52 s, past the 0.3 s after which the home
        // screen asks for its banner.
        Frames(30);
        ASSERT_TRUE(engine::sdk::AdMediation::ShownBannerStrip()) << "the home banner is up";
        // The banner's rectangle is calculated from the window size by the overlay's own layout,
        // in the same pixels from the bottom left as the controls' world rectangles.
        const auto layout =
            engine::sdk::AdOverlayLayout::For(static_cast<float>(size.width), static_cast<float>(size.height),
                                              engine::sdk::BannerPosition::BottomCenter);
        banner = Rect{layout.bannerMin.x, layout.bannerMin.y, layout.bannerSize.x, layout.bannerSize.y};
        screen = Rect{0.f, 0.f, static_cast<float>(size.width), static_cast<float>(size.height)};
    }
    /// The screen rectangle of the object at `path` under `root`.
    static Rect RectOf(const engine::Transform& root, const std::string& path) {
        const engine::Transform* found = root.Find(path);
        // A path that no longer exists is reported here by name, and an empty rectangle is
        // returned so that the other controls are still checked.
        EXPECT_NE(found, nullptr) << path;
        const auto* rect = found ? found->gameObject().GetComponent<engine::RectTransform>() : nullptr;
        return rect ? rect->worldRect() : Rect{};
    }
    /// Each control in the window, off the banner, and clear of every other one.
    void ExpectLaidOut(const std::vector<std::pair<std::string, Rect>>& controls) const {
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const auto& [name, rect] = controls[i];
            // Inside lets a control stick out by up to half a pixel, and Apart ignores an overlap
            // thinner than that, so controls whose edges merely touch pass.
            EXPECT_TRUE(Inside(rect, screen)) << name << " " << Describe(rect) << " leaves the window";
            EXPECT_TRUE(Apart(rect, banner))
                << name << " " << Describe(rect) << " under the banner " << Describe(banner);
            // Starting at i + 1 compares each pair once and never a control with itself: the seven
            // home controls make 21 pairs.
            for (std::size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_TRUE(Apart(rect, controls[j].second))
                    << name << " " << Describe(rect) << " overlaps " << controls[j].first << " "
                    << Describe(controls[j].second);
        }
    }

    // Both belong to the latest LoadAt and are replaced for each window size.
    Rect banner, screen;
};

TEST_F(ScreenLayout, TheHomeControlsStayClearOfTheBannerAndOfEachOther) {
    for (const WindowSize size : Sizes) {
        SCOPED_TRACE(Name(size));
        LoadAt(size);
        // Taken anew after each LoadAt, because loading the scene again replaces the home screen.
        const engine::Transform& main = home->transform();
        ExpectLaidOut({
            {"settings", RectOf(main, "Main/Settings")},
            {"level", RectOf(main, "Main/Level")},
            {"name", RectOf(main, "Main/Name")},
            {"shield", RectOf(main, "Main/Shield")},
            {"blade shield", RectOf(main, "Main/ShieldBlade")},
            {"tap to play", RectOf(main, "Main/TapToPlay")},
            {"shop", RectOf(main, "Main/Shop")},
        });
    }
}

TEST_F(ScreenLayout, EveryShopButtonAndSlotCanBeSeenWholeAboveTheBanner) {
    // Every elite earned: the longest list the shop shows.
    for (const auto& c : GameResource::Instance()->characterDatas)
        c->UnlockElite();
    // The unlocking above is done once, ahead of the loop, so each shop opened here already lists
    // the elites.
    for (const WindowSize size : Sizes) {
        SCOPED_TRACE(Name(size));
        LoadAt(size);
        home->OpenShop();
        Frames(10);
        auto* shop = dynamic_cast<ShopUI*>(Stack().Current());
        ASSERT_NE(shop, nullptr);
        const engine::Transform& root = shop->transform();
        // The list is represented by its viewport, the part that stays in place. Its slots scroll
        // in and out of view and are checked on their own below.
        const Rect viewport = RectOf(root, "Panel/Pages/Character/Scroll/Viewport");
        ExpectLaidOut({
            {"close", RectOf(root, "Panel/Close")},
            {"characters tab", RectOf(root, "Panel/Tabs/Characters")},
            {"free coins tab", RectOf(root, "Panel/Tabs/Coins")},
            {"list", viewport},
            {"random for coins", RectOf(root, "Panel/Pages/Character/Random")},
            {"random for a video", RectOf(root, "Panel/Pages/Character/Free")},
        });
        // Scrolled to either end, the first and the last slot are whole inside the list's window.
        auto* scroll =
            root.Find("Panel/Pages/Character/Scroll")->gameObject().GetComponent<engine::ScrollRect>();
        const auto& items = shop->shop->Items();
        // One slot per character is required, so that the front and back items really are the two
        // ends of the longest list.
        ASSERT_EQ(items.size(), GameResource::Instance()->characterDatas.size());
        // A normalized position of 1 is the top of the list and goes with the first item; 0 is the
        // bottom and goes with the last.
        const std::pair<float, tarvix::common::Item*> ends[] = {{1.f, items.front().get()},
                                                                {0.f, items.back().get()}};
        for (const auto& [end, item] : ends) {
            scroll->SetVerticalNormalizedPosition(end);
            // Speed left over from scrolling would carry the list away from the chosen end during
            // the frames that follow.
            scroll->SetVelocity({0.f, 0.f});
            Frames(30);
            const Rect slot = item->GetComponent<engine::RectTransform>()->worldRect();
            EXPECT_TRUE(Inside(slot, viewport))
                << (end == 1.f ? "first" : "last") << " slot " << Describe(slot) << " outside the list "
                << Describe(viewport);
        }
        // The shop is closed before the next window size loads a fresh home scene and opens its
        // own.
        shop->Dismiss();
        Frames(2);
    }
}

} // namespace
