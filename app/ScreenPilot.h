#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace engine {
class Behaviour;
}

namespace floatfall {

/// Answers the screens around a match the way a player does, by tapping their buttons: on the home
/// screen it may take a shield for a video, visits the shop when the round asks for it (buying a
/// random character when it can afford one, and sometimes free coins for a video), then taps the
/// free space to start; on the result screen it takes the triple coins for a video or goes on; it
/// rates or dismisses the rating popup, claims or declines the elite, revives the player once a
/// match, acknowledges messages and accepts the consent and privacy questions. Choices come from
/// its own seeded generator. It taps a screen only once its buttons have stopped changing, and a
/// button whose tap took is not tapped again while it is still shown, so a screen that stays (a
/// video closed early) is left by its other way out.
class ScreenPilot {
public:
    ScreenPilot(std::uint32_t seed, bool visitShop);

    /// Where to tap next on what is shown (a button, or the home screen's free space), or nothing.
    std::optional<engine::Vector2> Step();
    /// The actions of the buttons shown, for a run that got stuck on a screen.
    static std::string DescribeShown();

private:
    struct Shown;
    /// The button to tap among those shown, or null to leave the screen alone.
    engine::Behaviour* Choose(const Shown& shown);
    engine::Behaviour* ChooseOnRating(const Shown& shown);
    engine::Behaviour* ChooseOnShop(const Shown& shown);
    engine::Behaviour* ChooseOnHome(const Shown& shown);
    bool Chance(double p);
    bool WasTapped(const engine::Behaviour* button) const;
    /// A point of the home screen where no control is: a tap there starts the match.
    static std::optional<engine::Vector2> FreeSpace();

    std::mt19937 random_;
    bool visitShop_;
    bool wantsShield_;    // this round's home visit offers a shield video first
    bool wantsFreeCoins_; // this round's shop visit asks for the free coins video
    int revives_ = 0;
    std::vector<std::string> shopAsked_; // the shop's actions already asked for this round
    int homeFrames_ = 0;                 // frames the home screen has shown with nothing left to do on it
    /// A button tapped, and whether the tap reached it (its click ran).
    struct Tap {
        engine::Ref<engine::Behaviour> button;
        std::shared_ptr<bool> clicked;
    };
    std::vector<Tap> taps_; // in the order tapped
    /// Frames the last tapped button has stayed up since its tap (or since the video it started).
    int settleFrames_ = 0;
    std::vector<const engine::Behaviour*> lastShown_; // the buttons of the previous look
    int stableFrames_ = 0;                            // looks they have stayed the same
};

} // namespace floatfall
