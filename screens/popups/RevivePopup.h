#pragma once

#include "framework/frames/MonoFrame.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"

namespace floatfall {

/// Offered when the player dies with a rewarded advertisement ready and enough characters left:
/// after a second it freezes the match (time scale 0) and counts down in real time; watching the
/// advertisement brings the player back, letting the countdown run out loses the match.
/// Content: {"$type": "RevivePopup", "mainC": ..., "fadeC": ..., "bg": {"ref": ..., "component":
/// "Image"}, "main": {"ref": ...}, "timeCount": 3, "process": {"ref": ..., "component": "Image"}}.
class RevivePopup : public tarvix::common::MonoFrame {
public:
    /// The advertisement placement of the revive.
    static constexpr const char* Placement = "revive";

    /// Background, hidden during the first second.
    engine::Ref<engine::Image> bg;
    /// The popup's content, hidden during the first second.
    engine::Ref<engine::GameObject> main;
    /// Length of the countdown, real-time seconds.
    float timeCount = 3.f;
    /// Shows the remaining time as its fill.
    engine::Ref<engine::Image> process;
    /// Remaining real-time seconds.
    float currentCount = 0.f;

    /// Opens as every frame does, but comes back from a notice above it as it was: a replayed
    /// opening would start from scale 0 over the frozen match.
    void OnEnable() override;
    void Start() override;
    /// The revive button: asks for the rewarded advertisement; the countdown stops for good.
    void Revive();
    /// The decline button and the end of the countdown: the match is lost.
    void Lose();

private:
    engine::Routine Opening();
    /// The advertisement was watched: once it is off the screen, the match runs again with the
    /// player back in it.
    void Revived();
    engine::Routine ReviveAfterVideo();
    /// The match ended while the player was down (the last bots finished each other off).
    static bool MatchOver();

    engine::Coroutine countdown;
    engine::Coroutine reviving;
    bool opened = false;
};

} // namespace floatfall
