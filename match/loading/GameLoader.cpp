/*
 * Builds the arena from a template and populates it with bots. Load() settles the number first,
 * then for each bot draws a point, takes it out of the caller's list and instantiates the bot near
 * it. Afterwards the caller's list holds only the points left free.
 */
#include "match/loading/GameLoader.h"

#include "framework/settings/Settings.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

ENGINE_REGISTER_TYPE(floatfall::GameLoader, "GameLoader") {
    using floatfall::GameLoader;
    type.Field("content", &GameLoader::content)
        .Field("offset", &GameLoader::offset)
        .Field("characterPrefab", &GameLoader::characterPrefab);
}

namespace floatfall {

namespace {
constexpr int EarlyLevels = 5;
constexpr int EarlyBots = 3;
} // namespace

engine::GameObject* GameLoader::LoadMap(const engine::GameObject* mapPrefab) {
    if (!mapPrefab) {
        engine::Log::Error("GameLoader: no arena template to build");
        return nullptr;
    }
    return engine::Instantiate(*mapPrefab, engine::Vector3(0.f), mapPrefab->transform().rotation());
}

int GameLoader::BotCount(int spawnPoints) {
    // A stored level of 4 still asks for 3 bots; at level 5 an arena with six points asks for six.
    return tarvix::common::Settings::CurrentLevel() < EarlyLevels ? EarlyBots : spawnPoints;
}

std::vector<engine::Ref<engine::GameObject>>
GameLoader::Load(std::vector<engine::Ref<engine::GameObject>>& positions) {
    std::vector<engine::Ref<engine::GameObject>> bots;
    const engine::GameObject* prefab = characterPrefab.Get();
    const int wanted = BotCount(static_cast<int>(positions.size()));
    // Only the early levels can ask for more than there are points: with two points at level 4
    // this logs the error and two bots are spawned.
    if (wanted > static_cast<int>(positions.size()))
        engine::Log::Error("GameLoader: {} bots wanted, the arena has {} spawn points", wanted,
                           positions.size());
    // Leaves before a point is drawn, so `positions` stays whole when there is no bot template.
    if (!prefab) return bots;
    // An arena with too few points gets as many bots as it has room for, never two on one point.
    const int n = std::min(wanted, static_cast<int>(positions.size()));
    engine::Transform* parentTransform = content ? &content->transform() : nullptr;
    for (int i = 0; i < n; ++i) {
        // The upper bound is excluded and the size is read anew each round, so the index fits the
        // shrinking list; n keeps the list from running empty here.
        const int pick = engine::Random::Range(0, static_cast<int>(positions.size()));
        engine::GameObject* point = positions[pick].get();
        positions.erase(positions.begin() + pick);
        const float dx = engine::Random::Range(-offset, offset);
        const float dz = engine::Random::Range(-offset, offset);
        // A point whose object is gone counts as the origin, so the number of bots still holds.
        // With offset 1.5, a point at (4, 0, 2) puts x between 2.5 and 5.5, y at 0.5 and z between
        // 0.5 and 3.5.
        const engine::Vector3 at =
            (point ? point->transform().position() : engine::Vector3(0.f)) + engine::Vector3(dx, 0.5f, dz);
        bots.emplace_back(engine::Instantiate(*prefab, at, prefab->transform().rotation(), parentTransform));
    }
    return bots;
}

} // namespace floatfall
