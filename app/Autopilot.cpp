#include "app/Autopilot.h"

#include "app/MatchView.h"

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>
#include <string_view>

namespace floatfall {

namespace {

using engine::Vector2;
using engine::Vector3;

/// Drag length in pixels: long enough to walk at full speed, short enough that the steering
/// anchor is never pulled along, so the finger stays where it went down.
constexpr float DragPixels = 8.f;
/// Closer than this to a hazard (horizontally, metres) the player jumps.
constexpr float JumpHazardDistance = 1.2f;
/// Within this distance hazards push the chosen direction away from them.
constexpr float AvoidHazardDistance = 2.5f;
/// Frames of steering with no headway before another rival is chosen.
constexpr int StuckFrameLimit = 45;
constexpr int ChaseFrames = 120;
constexpr int FramesAfterJump = 20;
constexpr int FramesAfterTap = 10;

Vector3 Flat(Vector3 v) {
    return Vector3(v.x, 0.f, v.z);
}

/// The screen drag that walks the player along the horizontal world `direction`: the mover
/// walks along camera forward × drag.y + camera right × drag.x.
Vector2 DragFor(Vector3 direction, const MatchView& view) {
    const Vector3 f = Flat(view.cameraForward);
    const Vector3 r = Flat(view.cameraRight);
    const float det = r.x * f.z - f.x * r.z;
    Vector2 drag;
    if (std::abs(det) > 1e-4f)
        drag = Vector2((direction.x * f.z - f.x * direction.z) / det,
                       (r.x * direction.z - direction.x * r.z) / det);
    else
        drag = Vector2(glm::dot(direction, r), glm::dot(direction, f));
    const float length = glm::length(drag);
    return length > 1e-6f ? drag * (DragPixels / length) : Vector2(0.f);
}

/// The visible, usable button whose designer action is `method`, or null.
engine::Button* FindButton(std::string_view method) {
    for (engine::Button* button : engine::FindObjectsOfType<engine::Button>()) {
        if (!button->isActiveAndEnabled() || !button->IsInteractable()) continue;
        for (const engine::PersistentCall& call : button->onClick.persistentCalls)
            if (call.target && call.method == method) return button;
    }
    return nullptr;
}

Vector2 ScreenCentre(const engine::Button& button) {
    const auto* rect = button.gameObject().GetComponent<engine::RectTransform>();
    return rect ? rect->worldRect().center() : Vector2(0.f);
}

} // namespace

Autopilot::Autopilot(std::uint32_t seed) : random_(seed) {}

void Autopilot::Step() {
    if (framesToWait_ > 0) {
        --framesToWait_;
        return;
    }
    if (TapPopups()) {
        framesToWait_ = FramesAfterTap;
        return;
    }
    const MatchView view = LookAtMatch();
    if (!view.playing || !view.playerAlive) {
        Release();
        return;
    }
    Steer(view);
}

void Autopilot::Release() {
    if (!fingerDown_) return;
    engine::ScriptedInput::Release();
    fingerDown_ = false;
}

bool Autopilot::TapPopups() {
    // The revive popup: the player comes back the first time, and declines after that, so a
    // match sees both ways out.
    engine::Button* revive = FindButton("Revive");
    engine::Button* decline = revive ? FindButton("Lose") : nullptr;
    engine::Button* choice = revive && (revivesTapped_ == 0 || !decline) ? revive : decline;
    if (!choice) return false;
    if (choice == revive) ++revivesTapped_;
    Release();
    engine::ScriptedInput::Tap(ScreenCentre(*choice));
    return true;
}

void Autopilot::Steer(const MatchView& view) {
    const Vector3 direction = ChooseDirection(view);
    if (!fingerDown_) {
        // A new drag starts only on the ground: a press in the air would be lifted in the air.
        if (!view.playerGrounded) return;
        std::uniform_real_distribution<float> jitter(-40.f, 40.f);
        pressPoint_ = Vector2(engine::Screen::width() * 0.5f + jitter(random_),
                              engine::Screen::height() * 0.3f + jitter(random_));
        engine::ScriptedInput::Press(pressPoint_);
        fingerDown_ = true;
        lastPlayer_ = view.player;
        return;
    }
    TrackHeadway(view, direction);
    if (HazardClose(view)) {
        Release();
        framesToWait_ = FramesAfterJump;
        return;
    }
    engine::ScriptedInput::Move(pressPoint_ + DragFor(direction, view));
}

Vector3 Autopilot::ChooseDirection(const MatchView& view) {
    if (view.rivals.empty()) return Vector3(0.f);
    if (chosenFrames_ > 0) --chosenFrames_;
    int target = -1;
    if (chosenFrames_ > 0 && chosenRival_ < static_cast<int>(view.rivals.size())) {
        target = chosenRival_;
    } else {
        float nearest = std::numeric_limits<float>::max();
        for (int i = 0; i < static_cast<int>(view.rivals.size()); ++i) {
            const float d = glm::length(Flat(view.rivals[i] - view.player));
            if (d < nearest) {
                nearest = d;
                target = i;
            }
        }
    }
    Vector3 want = Flat(view.rivals[target] - view.player);
    if (glm::length(want) > 1e-4f) want = glm::normalize(want);
    for (const Vector3& hazard : view.hazards) {
        const Vector3 away = Flat(view.player - hazard);
        const float d = glm::length(away);
        if (d > 1e-4f && d < AvoidHazardDistance)
            want += away / d * (2.f * (AvoidHazardDistance - d) / AvoidHazardDistance);
    }
    return glm::length(want) > 1e-4f ? glm::normalize(want) : Vector3(0.f);
}

bool Autopilot::HazardClose(const MatchView& view) const {
    if (!view.playerGrounded) return false;
    for (const Vector3& hazard : view.hazards) {
        const Vector3 d = view.player - hazard;
        if (glm::length(Flat(d)) < JumpHazardDistance && std::abs(d.y) < 2.f) return true;
    }
    return false;
}

void Autopilot::TrackHeadway(const MatchView& view, Vector3 direction) {
    // Pushing against an edge or a rival that does not give way: chase someone else for a while.
    const bool moved = glm::length(Flat(view.player - lastPlayer_)) > 0.01f;
    lastPlayer_ = view.player;
    stuckFrames_ = (moved || direction == Vector3(0.f)) ? 0 : stuckFrames_ + 1;
    if (stuckFrames_ < StuckFrameLimit || view.rivals.empty()) return;
    stuckFrames_ = 0;
    chosenRival_ = std::uniform_int_distribution<int>(0, static_cast<int>(view.rivals.size()) - 1)(random_);
    chosenFrames_ = ChaseFrames;
}

} // namespace floatfall
