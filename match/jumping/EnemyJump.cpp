/*
 * Chooses the direction of a bot's jump when a weapon or train enters its trigger, writes it into
 * `jump` and leaves the grounded check and the impulse to the base. Without a match controller or
 * a map, the bot jumps towards the hazard.
 */
#include "match/jumping/EnemyJump.h"

#include "match/game/Game.h"

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

ENGINE_REGISTER_TYPE(floatfall::EnemyJump, "EnemyJump") {
    type.Base<floatfall::CharacterJump>();
}

namespace floatfall {

const MapData* EnemyJump::CurrentMap() const {
    const Game* game = Game::Instance();
    return game ? game->mapData.get() : nullptr;
}

void EnemyJump::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(WeaponTag) && !other.CompareTag(TrainTag)) return;
    const MapData* map = CurrentMap();
    if (map && map->type == MapData::Type::Circle)
        Jump();
    else
        Jump(other);
}

void EnemyJump::Jump() {
    // The cross product with down drops the height and turns the position a quarter circle: (3, 0,
    // 4) gives (4, 0, -3), normalized (0.8, 0, -0.6).
    const engine::Vector3 tangent =
        engine::Normalized(glm::cross(transform().position(), engine::Vec3::down));
    // The integer range excludes its upper end, so the draw is 0 or 1.
    const float k = engine::Random::Range(0, 2) == 1 ? 0.25f : 0.5f;
    jump = engine::Vector3(tangent.x * k, 2.f, tangent.z * k);
    CharacterJump::Jump();
}

void EnemyJump::Jump(const engine::Collider& other) {
    const engine::Vector3 d = engine::Normalized(other.transform().position() - transform().position());
    jump = engine::Vector3(d.x * 0.5f, 2.f, d.z * 0.5f);
    CharacterJump::Jump();
}

} // namespace floatfall
