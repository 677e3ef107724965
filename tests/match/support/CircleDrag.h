#pragma once

#include "match/cameras/CameraController.h"
#include "match/game/Game.h"

#include "framework/manager/GameManager.h"
#include "framework/settings/Settings.h"

#include "engine/content/SceneFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace circledrag {

/// What a measurement changes of the shipped circle; unset fields keep the content's values.
struct Layout {
    std::optional<float> speed;            // the rig's turn rate
    std::optional<engine::Vector3> start;  // where the player stands when the match starts
    std::optional<engine::Vector3> camera; // the main camera's position under the rig
    std::optional<float> pitch;            // the main camera's downward tilt, degrees
    float fingerPixels = 60.f;             // the drag: right when positive, left when negative
};

/// What two seconds of a sideways drag did to the view and the player.
struct Drag {
    std::string error; // empty when the match ran as measured
    float startRadius = 0.f;
    float viewTurn = 0.f; // how far the rig turned, degrees
    float peakRate = 0.f; // its fastest turn, degrees a second
    float arc = 0.f;      // how far the player went round the centre, degrees
    float drift = 0.f;    // the largest change of the player's distance from the centre, metres
    bool onDeck = true;   // a platform below the player and its agent on, every frame
    float screenX = 0.f;  // the player's farthest from the middle of the picture, 1 at its side
    float screenY = 0.f;  // the player's height in the picture when the drag begins, 0 at its bottom
};

inline float Radius(const engine::Vector3& p) {
    return std::hypot(p.x, p.z);
}

/// The horizontal angle between two directions, degrees.
inline float DegreesBetween(const engine::Vector3& a, const engine::Vector3& b) {
    return std::abs(std::atan2(a.x * b.z - a.z * b.x, a.x * b.x + a.z * b.z)) * 180.f / 3.14159265f;
}

/// Loads the match scene registered as scene `sceneIndex` on the circle's first level and, once the
/// match is played, holds a finger dragged sideways for two seconds. Nothing but the player and the
/// camera rig take part: the bots and the blades are taken out, so that only the steering and the
/// view are measured. Needs a fresh headless engine with the content directory set.
inline Drag MeasureSidewaysDrag(int sceneIndex, const Layout& layout = {}) {
    constexpr int PlatformLayers = 1 << 8;
    constexpr float FrameSeconds = 1.f / 60.f;
    Drag drag;
    engine::Random::InitState(5);
    tarvix::common::Settings::SetCurrentLevel(0);
    engine::SceneManager::LoadSceneImmediate(sceneIndex);
    engine::Engine::RunFrames(2, FrameSeconds);
    floatfall::Game* game = floatfall::Game::Instance();
    auto* rig = engine::FindObjectOfType<floatfall::CameraController>();
    engine::Transform* eye = rig ? rig->transform().Find("Main Camera") : nullptr;
    const auto* lens = eye ? eye->gameObject().GetComponent<engine::Camera>() : nullptr;
    engine::GameObject* player = game ? game->player.get() : nullptr;
    auto* agent = player ? player->GetComponent<engine::NavMeshAgent>() : nullptr;
    if (!game || !lens || !agent) return {"the match scene lacks its controller, rig, camera or player"};
    if (game->mapData->type != floatfall::MapData::Type::Circle) return {"the first level is not the circle"};

    if (layout.speed) rig->speed = *layout.speed;
    if (layout.camera) eye->SetLocalPosition(*layout.camera);
    if (layout.pitch) eye->SetLocalEulerAngles({*layout.pitch, 0.f, 0.f});
    for (const auto& bot : game->characterCaches)
        if (bot) bot->SetActive(false);
    if (engine::GameObject* weapons = engine::FindGameObject("Weapons")) weapons->SetActive(false);
    if (layout.start) {
        player->transform().SetPosition(*layout.start);
        agent->Warp(*layout.start);
    }
    const auto& root = *tarvix::common::GameManager::Instance();
    for (int i = 0; i < 900 && !root.IsState(tarvix::common::GameState::Playing); ++i)
        engine::Engine::RunFrames(1, FrameSeconds);
    if (!root.IsState(tarvix::common::GameState::Playing)) return {"the match never started"};
    if (!agent->isOnNavMesh()) return {"the player does not stand on the navigation mesh"};

    const engine::Vector3 from = player->transform().position();
    const engine::Vector3 view = rig->transform().forward();
    drag.startRadius = Radius(from);
    drag.screenY = lens->WorldToViewportPoint(from).y;
    engine::ScriptedInput::Activate();
    const engine::Vector2 finger(270.f, 300.f);
    engine::ScriptedInput::Press(finger);
    engine::ScriptedInput::Move(finger + engine::Vector2(layout.fingerPixels, 0.f));
    // The press, then the move: from here on the player walks.
    engine::Engine::RunFrames(2, FrameSeconds);
    for (int frame = 0; frame < 120; ++frame) {
        const engine::Vector3 facing = rig->transform().forward();
        engine::Engine::RunFrames(1, FrameSeconds);
        const engine::Vector3 at = player->transform().position();
        drag.peakRate =
            std::max(drag.peakRate, DegreesBetween(facing, rig->transform().forward()) / FrameSeconds);
        drag.drift = std::max(drag.drift, std::abs(Radius(at) - drag.startRadius));
        drag.screenX = std::max(drag.screenX, std::abs(lens->WorldToViewportPoint(at).x - 0.5f) * 2.f);
        drag.onDeck =
            drag.onDeck && agent->enabled() &&
            engine::Physics::Raycast(at + engine::Vec3::up, engine::Vec3::down, 5.f, PlatformLayers);
    }
    drag.viewTurn = DegreesBetween(view, rig->transform().forward());
    drag.arc = DegreesBetween(from, player->transform().position());
    engine::ScriptedInput::Deactivate();
    return drag;
}

} // namespace circledrag
