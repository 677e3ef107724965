#pragma once

#include "framework/manager/Manager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace floatfall {

/// The result-screen manager of the match scene: shows the joystick when the match starts and,
/// a second after the end, opens the win or loss screen, with the rating popup above it on the
/// levels chosen for asking. Content: {"$type": "UIManager", "joystick": {"ref": "Canvas/Joystick"}}.
class UIManager : public tarvix::common::Manager {
public:
    /// Game-time seconds between the end of the match and the result screen.
    static constexpr float ResultDelaySeconds = 1.f;

    /// The root manager's UIManager (asked again once the cached one is gone); null outside a match.
    static UIManager* Instance();

    /// The on-screen joystick control.
    engine::Ref<engine::GameObject> joystick;

    void StartGame() override;
    void Win() override;
    void Lose() override;

    /// The level at whose end the rating popup is offered: 10 until it has been shown, then 20.
    static int LevelRate();
    /// Opens the rating popup over the current frame, which is paused.
    static void ShowRatePopup();

private:
    template <class Screen> engine::Routine ShowResult();
};

} // namespace floatfall
