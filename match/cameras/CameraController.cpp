/*
 * Eases the match camera rig after the player each frame and sizes the main camera's view. Update
 * turns the rig in place on a circular arena and otherwise slides it, also when there is no game
 * or map. Resize is independent of the rig and uses only the screen's size.
 */
#include "match/cameras/CameraController.h"

#include "match/game/Game.h"

#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

ENGINE_REGISTER_TYPE(floatfall::CameraController, "CameraController") {
    type.Field("player", &floatfall::CameraController::player)
        .Field("speed", &floatfall::CameraController::speed);
}

namespace floatfall {

namespace {

bool CircleArena() {
    const Game* game = Game::Instance();
    const MapData* map = game ? game->mapData.get() : nullptr;
    return map && map->type == MapData::Type::Circle;
}

} // namespace

void CameraController::Update() {
    const engine::GameObject* followed = player.get();
    if (!followed) return;
    engine::Transform& rig = transform();
    const engine::Vector3 target = followed->transform().position();
    const float t = engine::Time::deltaTime() * speed;
    if (CircleArena()) {
        // The centre is the world origin: a player at (3, y, 4) gives (-0.6, 0, -0.8).
        const engine::Vector3 towardsCentre = engine::Normalized(engine::Vector3(-target.x, 0.f, -target.z));
        const engine::Vector3 forward = engine::Lerp(rig.forward(), towardsCentre, t);
        // Opposite directions can cancel to zero, which leaves nothing to look along, so the
        // rotation is kept.
        if (engine::Magnitude(forward) > 0.f)
            rig.SetRotation(engine::LookRotation(forward, engine::Vec3::up));
        return;
    }
    const engine::Vector3 goal(target.x, rig.position().y, target.z + BehindDistance);
    rig.SetPosition(engine::Lerp(rig.position(), goal, t));
}

void CameraController::Resize() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera || engine::Screen::width() <= 0 || engine::Screen::height() <= 0) return;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // Below 1.9, size × w / h stays 2.75: 1000 × 2000 gives 5.5. At 2000 × 1000 the size is 0.5 +
    // 1.25 = 1.75.
    camera->orthographicSize = w / h >= 1.9f ? 0.5f + 2.5f * h / w : 2.75f * h / w;
}

} // namespace floatfall
