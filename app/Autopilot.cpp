#include "app/Autopilot.h"

#include "app/MatchView.h"

#include "engine/core/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/navigation/NavMesh.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>

namespace floatfall {

namespace {

using engine::Vector2;
using engine::Vector3;

/// Drag length in pixels: long enough to walk at full speed, short enough that the steering
/// anchor is never pulled along, so the finger stays where it went down.
constexpr float DragPixels = 8.f;
/// Closer than this to a hazard that comes at it (horizontally, metres) the player jumps.
constexpr float JumpHazardDistance = 1.2f;
/// A hazard that closes in by more than this per frame beyond the player's own walk is coming.
constexpr float HazardApproachMetres = 0.005f;
/// Within this distance hazards push the chosen direction away from them.
constexpr float AvoidHazardDistance = 2.5f;
/// Frames of steering with no headway before another rival is chosen.
constexpr int StuckFrameLimit = 45;
/// A corner of the walk closer than this is passed: steer for the next one.
constexpr float CornerReachedMetres = 0.2f;
/// Added to the distance of a rival that cannot be walked to when choosing whom to chase.
constexpr float UnreachablePenalty = 1000.f;
/// How long another rival is chased after getting stuck.
constexpr int ChaseFrames = 120;
/// Frames of walking back from a rival that does not give way, so that the next run at it is a
/// fresh bump: pressing on into it pushes nobody.
constexpr int BackOffFrames = 30;
/// The finger stays off the screen this long after a jump (it lands first) and after a tap.
constexpr int FramesAfterJump = 20;
constexpr int FramesAfterTap = 10;
/// Frames between two looks at the screens while the player is out on the arena.
constexpr int ScreensLookFrames = 30;

Vector3 Flat(Vector3 v) {
    return Vector3(v.x, 0.f, v.z);
}

/// How the player gets to a point: the next corner of the walk there over the navigation mesh, or
/// the point itself when it cannot be walked to.
struct Route {
    Vector3 toward{0.f};
    bool reachable = false;
    float length = 0.f; // metres, along the walk (straight when not reachable)
};

Route RouteTo(Vector3 from, Vector3 to) {
    Route route;
    route.toward = to;
    route.length = glm::length(Flat(to - from));
    engine::NavMeshPath path;
    if (!engine::NavMesh::CalculatePath(from, to, engine::NavMesh::AllAreas, path) ||
        path.status != engine::NavMeshPathStatus::PathComplete || path.corners.empty())
        return route;
    route.reachable = true;
    route.length = 0.f;
    bool next = false;
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        route.length += glm::length(Flat(path.corners[i] - path.corners[i - 1]));
        if (!next && glm::length(Flat(path.corners[i] - from)) > CornerReachedMetres) {
            route.toward = path.corners[i];
            next = true;
        }
    }
    return route;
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

} // namespace

Autopilot::Autopilot(std::uint32_t seed, bool visitShop)
    : random_(seed), screens_(seed ^ 0x5eedu, visitShop) {}

void Autopilot::Step() {
    if (framesToWait_ > 0) {
        --framesToWait_;
        return;
    }
    const MatchView view = LookAtMatch();
    const bool steering = view.playing && view.playerAlive;
    // While the player is out on the arena only a question from outside the match (consent) can
    // come up, so the screens are looked at now and then rather than every frame.
    if (!steering || ++framesSinceScreens_ >= ScreensLookFrames) {
        framesSinceScreens_ = 0;
        if (const std::optional<Vector2> tap = screens_.Step()) {
            Release();
            engine::ScriptedInput::Tap(*tap);
            framesToWait_ = FramesAfterTap;
            return;
        }
    }
    if (!steering) {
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
        hazardGaps_.clear();
        return;
    }
    const bool hazard = HazardComing(view);
    const bool leap = TrackHeadway(view, direction);
    if (hazard || leap) {
        // Lifting the finger jumps along the way just walked.
        hazardJumps_ += hazard ? 1 : 0;
        Release();
        framesToWait_ = FramesAfterJump;
        return;
    }
    engine::ScriptedInput::Move(pressPoint_ + DragFor(direction, view));
}

Vector3 Autopilot::ChooseDirection(const MatchView& view) {
    if (view.rivals.empty()) return Vector3(0.f);
    if (backOffFrames_ > 0) {
        --backOffFrames_;
        return AvoidHazards(backOff_, view);
    }
    if (chosenFrames_ > 0) --chosenFrames_;
    Route best;
    float bestCost = std::numeric_limits<float>::max();
    for (int i = 0; i < static_cast<int>(view.rivals.size()); ++i) {
        if (chosenFrames_ > 0 && chosenRival_ < static_cast<int>(view.rivals.size()) && i != chosenRival_)
            continue;
        const Route route = RouteTo(view.player, view.rivals[i]);
        // A rival that can be walked to beats one across the water, however close that one is.
        const float cost = route.reachable ? route.length : UnreachablePenalty + route.length;
        if (cost < bestCost) {
            bestCost = cost;
            best = route;
        }
    }
    targetReachable_ = best.reachable;
    Vector3 want = Flat(best.toward - view.player);
    if (glm::length(want) > 1e-4f) want = glm::normalize(want);
    return AvoidHazards(want, view);
}

Vector3 Autopilot::AvoidHazards(Vector3 want, const MatchView& view) {
    // Near a hazard, lean away from it and mostly sideways, so that a blade in the way is walked
    // around rather than stood in front of.
    Vector3 steer = want;
    for (const Vector3& hazard : view.hazards) {
        const Vector3 away = Flat(view.player - hazard);
        const float d = glm::length(away);
        if (d < 1e-4f || d >= AvoidHazardDistance) continue;
        const Vector3 out = away / d;
        // The side away from the hazard, or, with the hazard straight ahead, the side taken last,
        // so that the way round does not flip from frame to frame.
        const Vector3 side = Vector3(-want.z, 0.f, want.x) * static_cast<float>(sideSign_);
        if (glm::dot(side, out) < -0.3f) sideSign_ = -sideSign_;
        const Vector3 around = Vector3(-want.z, 0.f, want.x) * static_cast<float>(sideSign_);
        const float weight = 2.f * (AvoidHazardDistance - d) / AvoidHazardDistance;
        steer += (out * 0.5f + around) * weight;
    }
    return glm::length(steer) > 1e-4f ? glm::normalize(steer) : Vector3(0.f);
}

bool Autopilot::HazardComing(const MatchView& view) {
    // A hazard is coming when the gap to it shrinks by more than the player's own walk explains:
    // blades that turn and trains, not a blade lying still, which steering keeps clear of.
    const Vector3 walked = Flat(view.player - lastPlayer_);
    const bool sameHazards = hazardGaps_.size() == view.hazards.size();
    bool coming = false;
    for (std::size_t i = 0; i < view.hazards.size(); ++i) {
        const Vector3 away = Flat(view.player - view.hazards[i]);
        const float gap = glm::length(away);
        if (sameHazards && gap < JumpHazardDistance && std::abs(view.player.y - view.hazards[i].y) < 2.f) {
            const float ownApproach = gap > 1e-4f ? -glm::dot(walked, away / gap) : 0.f;
            if (hazardGaps_[i] - gap - ownApproach > HazardApproachMetres) coming = true;
        }
    }
    hazardGaps_.resize(view.hazards.size());
    for (std::size_t i = 0; i < view.hazards.size(); ++i)
        hazardGaps_[i] = glm::length(Flat(view.player - view.hazards[i]));
    return coming && view.playerGrounded;
}

bool Autopilot::TrackHeadway(const MatchView& view, Vector3 direction) {
    const bool moved = glm::length(Flat(view.player - lastPlayer_)) > 0.01f;
    lastPlayer_ = view.player;
    stuckFrames_ = (moved || direction == Vector3(0.f)) ? 0 : stuckFrames_ + 1;
    if (stuckFrames_ < StuckFrameLimit || view.rivals.empty()) return false;
    stuckFrames_ = 0;
    // At the edge facing a rival on another platform: jump for it, as a player would rather than
    // wait for ever.
    if (!targetReachable_) return true;
    // Pushing against a rival that does not give way: step back, then chase someone else for a
    // while (with one rival left, the same one, with a fresh bump).
    backOff_ = -direction;
    backOffFrames_ = BackOffFrames;
    chosenRival_ = std::uniform_int_distribution<int>(0, static_cast<int>(view.rivals.size()) - 1)(random_);
    chosenFrames_ = ChaseFrames;
    return false;
}

} // namespace floatfall
