/*
 * Drives the home screen up to the start of a match. Awake prepares the shared game resources, and
 * Start then builds the current arena behind the menu and asks for the banner after a delay.
 * OnEnable and OnDisable pair the subscriptions that keep the coin label current and hide the main
 * panel while the shop is open. Play, reached from Update or as an action, stores the player's
 * name and loads the match scene. Both shield actions go through OfferShield, which grants the
 * shield only in the ad's reward callback.
 */
#include "screens/home/HomeUI.h"

#include "screens/settings/SettingUI.h"
#include "screens/shop/ShopUI.h"

#include "match/resources/GameResource.h"

#include "ads/placements/AdsCenter.h"

#include "framework/events/EventDispatcher.h"
#include "framework/frames/StackUI.h"
#include "framework/settings/Settings.h"
#include "framework/sound/SoundManager.h"
#include "framework/utilities/InputUtils.h"

#include "engine/core/Application.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/ActionRegistry.h"

#include <string>

namespace floatfall {

using tarvix::common::EventDispatcher;
using tarvix::common::EventKey;
using tarvix::common::Settings;
using tarvix::common::StackUI;

ENGINE_REGISTER_TYPE(HomeUI, "HomeUI") {
    type.Field("coin", &HomeUI::coin)
        .Field("level", &HomeUI::level)
        .Field("main", &HomeUI::main)
        .Field("input", &HomeUI::input)
        .Field("shield", &HomeUI::shield)
        .Field("shieldBlade", &HomeUI::shieldBlade);
}
ENGINE_REGISTER_ACTION(HomeUI, Play);
ENGINE_REGISTER_ACTION(HomeUI, OpenShop);
ENGINE_REGISTER_ACTION(HomeUI, OpenSetting);
ENGINE_REGISTER_ACTION(HomeUI, ActiveShield);
ENGINE_REGISTER_ACTION(HomeUI, ActiveShieldBlade);

void HomeUI::Awake() {
    engine::Application::SetTargetFrameRate(60);
    // Deals the bot names afresh and makes sure that a new player owns and uses the starter
    // character.
    if (GameResource* resources = GameResource::Instance()) resources->OnAwake();
}

void HomeUI::OnEnable() {
    if (engine::InputField* field = input.get()) field->SetText(Settings::PlayerName());
    // The event reports only later changes, so the label is filled once by hand. This also picks
    // up coins that changed while the screen was disabled.
    OnCoinChanged();
    EventDispatcher& hub = EventDispatcher::Instance();
    hub.AddListener(EventKey::OnCoinChanged, this, &HomeUI::OnCoinChanged);
    hub.AddListener(EventKey::OPEN_SHOP, this, &HomeUI::OnOpen);
    hub.AddListener(EventKey::CLOSE_SHOP, this, &HomeUI::OnClose);
}

// Must mirror OnEnable key for key: a listener left behind would still be called on a disabled
// screen, and enabling it again would add a second one.
void HomeUI::OnDisable() {
    EventDispatcher& hub = EventDispatcher::Instance();
    hub.RemoveListener(EventKey::OnCoinChanged, this, &HomeUI::OnCoinChanged);
    hub.RemoveListener(EventKey::OPEN_SHOP, this, &HomeUI::OnOpen);
    hub.RemoveListener(EventKey::CLOSE_SHOP, this, &HomeUI::OnClose);
}

void HomeUI::Start() {
    StartCoroutine(StartRoutine());
}

engine::Routine HomeUI::StartRoutine() {
    // The stored counter starts at 0, so a counter of 0 is shown as "LEVEL 1".
    if (engine::Text* label = level.get())
        label->text = "LEVEL " + std::to_string(Settings::CurrentLevel() + 1);
    GameResource* resources = GameResource::Instance();
    if (MapData* map = resources ? resources->CurrentMapData() : nullptr) {
        // Placed at the origin with the template's own rotation, because this form of Instantiate
        // takes the rotation as an argument.
        if (engine::GameObject* model = map->model.Get())
            engine::Instantiate(*model, engine::Vector3(0.f), model->transform().rotation());
        engine::RenderSettings::fogMode = engine::FogMode::Linear;
        engine::RenderSettings::fogColor = map->fogColor;
        engine::RenderSettings::fogStartDistance = map->start;
        engine::RenderSettings::fogEndDistance = map->end;
        engine::RenderSettings::skybox = map->skybox;
        // The background has the same colour as the fog, so that distant parts of the arena fade
        // into it without a visible edge.
        if (engine::Camera* camera = engine::Camera::main()) camera->backgroundColor = map->fogColor;
    }
    // Everything above has been done by now, so the delay holds back only the banner.
    co_await engine::Wait(BannerDelaySeconds);
    if (AdsCenter* ads = AdsCenter::Instance()) ads->ShowBanner(BannerPlacement);
}

void HomeUI::Update() {
    if (!tarvix::common::InputUtils::PointerDown()) return;
    tarvix::common::SoundManager::Instance().PlaySoundButtonClick();
    Play();
}

void HomeUI::Play() {
    // The name is stored before the scene load, which ends this screen. Without an input field an
    // empty name is passed on.
    Settings::SetPlayerName(input ? input->text : std::string());
    engine::SceneManager::LoadScene(MatchScene);
}

void HomeUI::OpenShop() {
    // The main panel is not hidden here; OnOpen does that when OPEN_SHOP arrives, and OnClose
    // shows it again on CLOSE_SHOP.
    if (StackUI* stack = StackUI::Instance()) stack->Show<ShopUI>();
}

void HomeUI::OpenSetting() {
    if (StackUI* stack = StackUI::Instance()) stack->Show<SettingUI>();
}

void HomeUI::ActiveShield() {
    OfferShield(ShieldPlacement, &GameResource::SetIsShield, &HomeUI::shield, EventKey::SHIELD);
}

void HomeUI::ActiveShieldBlade() {
    OfferShield(ShieldBladePlacement, &GameResource::SetIsShieldBlade, &HomeUI::shieldBlade,
                EventKey::SHIELD_BLADE);
}

// The member pointers let one routine serve both shields: `hold` selects the flag to set on the
// game resources and `button` the object to hide on this screen. Without an ads centre the call
// does nothing and no shield is given.
void HomeUI::OfferShield(const std::string& placement, void (GameResource::*hold)(bool),
                         engine::Ref<engine::GameObject> HomeUI::*button, EventKey earned) {
    AdsCenter* ads = AdsCenter::Instance();
    if (!ads) return;
    // The reward may arrive after this screen has gone, so the callback holds a Ref and checks it
    // before use instead of capturing a plain `this`.
    engine::Ref<HomeUI> self = this;
    ads->ShowRewardFromButton(placement, [self, hold, button, earned] {
        // The flag lives on the game resources, not on the screen, so the shield is granted even
        // if the home screen no longer exists.
        if (GameResource* resources = GameResource::Instance()) (resources->*hold)(true);
        if (HomeUI* home = self.get(); home && (home->*button)) (home->*button)->SetActive(false);
        // Sent after the flag is set, so that a listener that reads the flag already finds the
        // shield held.
        EventDispatcher::Instance().Dispatch(earned);
    });
}

void HomeUI::OnCoinChanged() {
    if (engine::Text* label = coin.get()) label->text = std::to_string(Settings::Coin());
}

void HomeUI::OnOpen() {
    if (engine::GameObject* panel = main.get()) panel->SetActive(false);
}

void HomeUI::OnClose() {
    if (engine::GameObject* panel = main.get()) panel->SetActive(true);
}

} // namespace floatfall
