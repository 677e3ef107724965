/*
 * Builds the scene behind a preview name and brings the named item up over the demo scene.
 * Registration sends the match previews to their own function and gives every other name a scene
 * holding one director object. That director does its work in two stages: Start sets up the
 * advertisement service or opens a frame on a canvas of its own, and Update then waits for
 * whatever has to load first. The name and the shown flag are all that the two stages share.
 */
#include "app/ScreenPreview.h"

#include "app/DemoScene.h"
#include "app/MatchPreview.h"

#include "ads/placements/AdsCenter.h"
#include "ads/units/Media.h"
#include "screens/settings/GDPRPopup.h"
#include "screens/settings/NotificationPopup.h"
#include "screens/settings/SettingUI.h"
#include "screens/settings/YesNoPopup.h"

#include "match/resources/GameResource.h"

#include "framework/frames/StackUI.h"

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneManager.h"
#include "engine/sdk/AdMediation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace floatfall {
namespace {

/// Shows the previewed advertisement as soon as it has loaded, or opens the previewed frame.
class PreviewDirector : public engine::Behaviour {
public:
    // Assigned after AddComponent has returned, so it can be read from Start on but not while the
    // component is being added.
    std::string what;

    void Start() override {
        // The three advertisement names need only the service and stop here, leaving the rest to
        // Update. "ShopUI" needs the service as well as a frame, so it carries on to the canvas
        // and the stack below.
        if (what == "rewarded" || what == "interstitial" || what == "banner" || what == "ShopUI") {
            std::string unused;
            engine::sdk::AdMediation::Configure(*engine::sdk::AdConfig::Parse("always", unused), 1u, true);
            engine::GameObject::Create("AdsCenter")->AddComponent<AdsCenter>();
            if (what != "ShopUI") return;
        }
        if (what == "PrivacyStatement") {
            if (auto* prefab =
                    engine::Resources::Load<engine::GameObject>("Prefabs/PrivacyStatement/PrivacyStatement"))
                engine::Instantiate(*prefab);
            return;
        }
        engine::GameObject* canvas = engine::GameObject::Create("Preview canvas");
        canvas->AddComponent<engine::Canvas>()->sortingOrder = 20;
        // Scaled as the game's own canvases are, so a preview in any window shape shows the frame whole.
        canvas->AddComponent<engine::CanvasScaler>()->screenMatchMode =
            engine::CanvasScaler::ScreenMatchMode::Expand;
        engine::GameObject* holder = engine::GameObject::Create("Stack", &canvas->transform());
        auto* rect = holder->AddComponent<engine::RectTransform>();
        // Anchors in opposite corners with a zero sizeDelta stretch the stack over the whole
        // canvas, whatever its size.
        rect->anchorMin = {0.f, 0.f};
        rect->anchorMax = {1.f, 1.f};
        rect->sizeDelta = {0.f, 0.f};
        auto* stack = holder->AddComponent<tarvix::common::StackUI>();
        if (what == "YesNoPopup") {
            YesNoPopup::Open(
                "Buy", "Cancel", "Spend 500 coins on a random character?", [] {}, [] {});
        } else if (what == "NotificationPopup") {
            if (auto* popup = stack->Show<NotificationPopup>())
                popup->UpdateUI("Daily reward", "Come back tomorrow for 200 coins!");
        } else if (what == "GDPRPopup") {
            stack->Show<GDPRPopup>();
        } else if (what == "ShopUI") {
            // As the home screen does before the shop can open: the starter character is owned.
            if (GameResource* resources = GameResource::Instance()) resources->OnAwake();
            stack->Show(what);
        } else if (what == "RevivePopup") {
            stack->Show(what);
        } else {
            // Takes "SettingUI" and also any name that has no branch of its own, so a new frame
            // needs a branch above to be seen.
            stack->Show<SettingUI>();
        }
    }

    void Update() override {
        // Previews that create no AdsCenter can stop here on every frame. For the others, `shown`
        // makes the request happen once, while a video that has not loaded yet leaves it false and
        // is looked for again on the next frame.
        if (shown || !AdsCenter::Instance()) return;
        // The shop opens over the home screen, whose banner stays up under it.
        if (what == "banner" || what == "ShopUI") {
            AdsCenter::Instance()->ShowBanner("home");
            shown = true;
        } else if (what == "rewarded" && Media::RewardedLoaded()) {
            AdsCenter::Instance()->ShowReward("preview");
            shown = true;
        } else if (what == "interstitial" && Media::InterstitialLoaded()) {
            AdsCenter::Instance()->ShowInter("preview");
            shown = true;
        }
    }

private:
    bool shown = false;
};

} // namespace

std::vector<std::string> PreviewNames() {
    std::vector<std::string> names = {"rewarded",          "interstitial", "banner",    "YesNoPopup",
                                      "NotificationPopup", "GDPRPopup",    "SettingUI", "PrivacyStatement",
                                      "RevivePopup",       "ShopUI"};
    for (std::string& name : MatchPreviewNames())
        names.push_back(std::move(name));
    return names;
}

void RegisterPreviewScene(const std::string& name) {
    const std::vector<std::string> played = MatchPreviewNames();
    if (std::find(played.begin(), played.end(), name) != played.end()) {
        RegisterMatchPreview(name);
        return;
    }
    // The name is captured by copy because the builder runs when the scene is loaded, when the
    // caller's string may be gone.
    engine::SceneManager::RegisterScene(0, "Preview", [name](engine::Scene& scene) {
        BuildDemoScene(scene);
        engine::GameObject::Create("Preview")->AddComponent<PreviewDirector>()->what = name;
    });
}

} // namespace floatfall
