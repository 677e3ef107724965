#include "app/ScreenPilot.h"

#include "screens/home/HomeUI.h"
#include "screens/shop/ShopUI.h"

#include "framework/settings/Settings.h"
#include "framework/utilities/Constants.h"
#include "framework/utilities/RippleButton.h"

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/sdk/AdMediation.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <memory>
#include <string_view>

namespace floatfall {

namespace {

using engine::Vector2;

/// Shares of the rounds and screens on which the autopilot takes each offer.
constexpr double ShieldChance = 0.25;
constexpr double FreeCoinsChance = 0.5;
constexpr double TripleCoinsChance = 0.6;
constexpr double RateChance = 0.5;
constexpr double ClaimEliteChance = 0.75;
/// Frames the home screen is looked at before the tap that starts the match, as a player takes it
/// in; its banner is asked for 0.3 s after it starts.
constexpr int HomeDwellFrames = 45;
/// While the button tapped last is still up, nothing else is tapped for this many frames: a popup
/// closes with an animation after its video pays, and a second tap then would undo the first.
constexpr int SettleFrames = 90;
/// The buttons shown must stay the same this many frames before one is tapped: a frame that is
/// still opening does not take taps yet.
constexpr int StableFrames = 30;

/// A button on screen (of either kind) and what it does when clicked.
struct ShownButton {
    engine::Behaviour* widget;
    engine::UiEvent<>* onClick;
};

bool CallsAction(const engine::UiEvent<>& onClick, std::string_view method) {
    for (const engine::PersistentCall& call : onClick.persistentCalls)
        if (call.target && call.method == method) return true;
    return false;
}

Vector2 ScreenCentre(const engine::Behaviour& button) {
    const auto* rect = button.gameObject().GetComponent<engine::RectTransform>();
    return rect ? rect->worldRect().center() : Vector2(0.f);
}

} // namespace

/// What is on screen after a frame, gathered once per look.
struct ScreenPilot::Shown {
    std::vector<ShownButton> buttons;
    bool shop = false; // the shop frame is open and not paused
    bool home = false; // the home panel shows, with nothing over it

    Shown() {
        for (engine::Button* b : engine::FindObjectsOfType<engine::Button>())
            if (b->isActiveAndEnabled() && b->isInteractable()) buttons.push_back({b, &b->onClick});
        for (tarvix::common::RippleButton* b : engine::FindObjectsOfType<tarvix::common::RippleButton>())
            if (b->isActiveAndEnabled() && b->interactable) buttons.push_back({b, &b->onClick});
        const auto* shopFrame = engine::FindObjectOfType<ShopUI>();
        shop = shopFrame && shopFrame->isActiveAndEnabled();
        const auto* homeScreen = engine::FindObjectOfType<HomeUI>();
        home = homeScreen && homeScreen->isActiveAndEnabled() && homeScreen->main &&
               homeScreen->main->activeInHierarchy();
    }

    /// Every shown button whose designer action is `method`.
    std::vector<engine::Behaviour*> All(std::string_view method) const {
        std::vector<engine::Behaviour*> out;
        for (const ShownButton& b : buttons)
            if (CallsAction(*b.onClick, method)) out.push_back(b.widget);
        return out;
    }
    /// The first shown button whose designer action is `method`, or null.
    engine::Behaviour* Find(std::string_view method) const {
        for (const ShownButton& b : buttons)
            if (CallsAction(*b.onClick, method)) return b.widget;
        return nullptr;
    }
};

ScreenPilot::ScreenPilot(std::uint32_t seed, bool visitShop) : random_(seed), visitShop_(visitShop) {
    wantsShield_ = Chance(ShieldChance);
    wantsFreeCoins_ = Chance(FreeCoinsChance);
}

std::string ScreenPilot::DescribeShown() {
    std::string out;
    for (const ShownButton& b : Shown().buttons)
        for (const engine::PersistentCall& call : b.onClick->persistentCalls)
            out += (out.empty() ? "" : ", ") + b.widget->gameObject().name() + " -> " + call.method;
    return out.empty() ? "no buttons" : out;
}

bool ScreenPilot::Chance(double p) {
    return std::bernoulli_distribution(p)(random_);
}

bool ScreenPilot::WasTapped(const engine::Behaviour* button) const {
    return button && std::any_of(taps_.begin(), taps_.end(),
                                 [button](const Tap& t) { return t.button.get() == button && *t.clicked; });
}

std::optional<Vector2> ScreenPilot::Step() {
    // A full-screen video ends by itself in a headless run; nothing under it is touched meanwhile.
    if (engine::sdk::AdMediation::Shown()) {
        settleFrames_ = 0;
        stableFrames_ = 0;
        return std::nullopt;
    }
    std::erase_if(taps_, [](const Tap& t) { return !t.button; });
    if (!taps_.empty() && taps_.back().button->isActiveAndEnabled() && settleFrames_ < SettleFrames) {
        ++settleFrames_;
        return std::nullopt;
    }
    // A tap that did not take (the screen under it was not ready) may be tried again.
    std::erase_if(taps_, [](const Tap& t) { return !*t.clicked; });

    const Shown shown;
    std::vector<const engine::Behaviour*> widgets;
    for (const ShownButton& b : shown.buttons)
        widgets.push_back(b.widget);
    if (widgets != lastShown_) {
        lastShown_ = std::move(widgets);
        stableFrames_ = 0;
    }
    if (++stableFrames_ < StableFrames) return std::nullopt;

    engine::Behaviour* choice = Choose(shown);
    if (!choice) {
        if (!shown.home || ++homeFrames_ < HomeDwellFrames) return std::nullopt;
        return FreeSpace();
    }
    auto clicked = std::make_shared<bool>(false);
    for (const ShownButton& b : shown.buttons)
        if (b.widget == choice) b.onClick->AddListener([clicked] { *clicked = true; });
    taps_.push_back({choice, clicked});
    settleFrames_ = 0;
    return ScreenCentre(*choice);
}

engine::Behaviour* ScreenPilot::Choose(const Shown& shown) {
    const auto untapped = [&](std::string_view method) -> engine::Behaviour* {
        for (engine::Behaviour* b : shown.All(method))
            if (!WasTapped(b)) return b;
        return nullptr;
    };
    // A way out that took and yet stays (its close is still running) is not followed by anything else.
    for (const char* out : {"Home", "Late", "OnClose", "Lose", "Rate", "OnCloseButtonClicked"})
        for (engine::Behaviour* b : shown.All(out))
            if (WasTapped(b)) return nullptr;
    // A message ("Ads not load!") is acknowledged, the consent and privacy questions accepted.
    for (const char* method : {"Yes", "Agrees", "Accept"})
        if (engine::Behaviour* b = untapped(method)) return b;

    // The revive popup: the player comes back the first time in a match and declines after that,
    // so a run sees both ways out; a revive whose video was closed early is declined.
    if (engine::Behaviour* revive = shown.Find("Revive")) {
        engine::Behaviour* decline = untapped("Lose");
        if (!WasTapped(revive) && (revives_ == 0 || !decline)) {
            ++revives_;
            return revive;
        }
        return decline;
    }
    if (shown.Find("Rate")) return ChooseOnRating(shown);

    // The elite reward popup: the claim view's video is mostly taken, the progress view goes on.
    if (engine::Behaviour* unlock = untapped("UnlockCharacter"); unlock && Chance(ClaimEliteChance))
        return unlock;
    if (engine::Behaviour* late = untapped("Late")) return late;

    // The result screen: triple coins for a video (when one is loaded the button shows), or go on.
    if (engine::Behaviour* triple = untapped("X3Coin"); triple && Chance(TripleCoinsChance)) return triple;
    if (engine::Behaviour* leave = untapped("Home")) return leave;

    if (shown.shop) return ChooseOnShop(shown);
    // Any other frame (settings, a notice) is closed.
    if (engine::Behaviour* close = untapped("OnCloseButtonClicked")) return close;
    if (shown.home) return ChooseOnHome(shown);
    return nullptr;
}

engine::Behaviour* ScreenPilot::ChooseOnRating(const Shown& shown) {
    const std::vector<engine::Behaviour*> stars = shown.All("Choose");
    const bool starChosen = std::any_of(stars.begin(), stars.end(), [&](auto* s) { return WasTapped(s); });
    if (starChosen) return WasTapped(shown.Find("Rate")) ? nullptr : shown.Find("Rate");
    if (stars.empty() || !Chance(RateChance)) return shown.Find("OnClose");
    return stars[std::uniform_int_distribution<std::size_t>(0, stars.size() - 1)(random_)];
}

engine::Behaviour* ScreenPilot::ChooseOnShop(const Shown& shown) {
    // The list is built again whenever the shop resumes (after a notice, say), so what has been
    // asked of the shop is remembered by its action rather than by its button.
    const auto asked = [&](std::string_view method) {
        return std::find(shopAsked_.begin(), shopAsked_.end(), method) != shopAsked_.end();
    };
    const auto once = [&](std::string_view method) -> engine::Behaviour* {
        if (asked(method)) return nullptr;
        engine::Behaviour* b = shown.Find(method);
        if (b) shopAsked_.emplace_back(method);
        return b;
    };
    if (tarvix::common::Settings::Coin() >= tarvix::common::Constants::RandomCost)
        if (engine::Behaviour* buy = once("RandomBuy")) return buy;
    // An earned elite left unclaimed is unlocked from its own item.
    if (engine::Behaviour* elite = once("AdsUnlock")) return elite;
    if (wantsFreeCoins_ && !asked("GetCoinFree")) {
        if (engine::Behaviour* coins = once("GetCoinFree")) return coins;
        // The free coins are on another tab.
        for (engine::Behaviour* tab : shown.All("OnClick"))
            if (!WasTapped(tab)) return tab;
    }
    return shown.Find("OnCloseButtonClicked");
}

engine::Behaviour* ScreenPilot::ChooseOnHome(const Shown& shown) {
    if (wantsShield_) {
        wantsShield_ = false;
        if (engine::Behaviour* shield = shown.Find(Chance(0.5) ? "ActiveShield" : "ActiveShieldBlade"))
            return shield;
    }
    if (visitShop_) {
        visitShop_ = false;
        if (engine::Behaviour* shop = shown.Find("OpenShop")) return shop;
    }
    return nullptr;
}

std::optional<Vector2> ScreenPilot::FreeSpace() {
    // The 3D view around the middle of the screen, where no control lies.
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    for (float y : {0.5f, 0.6f, 0.4f, 0.7f, 0.3f})
        for (float x : {0.5f, 0.3f, 0.7f}) {
            const Vector2 point(w * x, h * y);
            if (engine::EventSystem::RaycastAll(point).empty()) return point;
        }
    return std::nullopt;
}

} // namespace floatfall
