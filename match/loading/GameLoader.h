#pragma once

#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <vector>

namespace floatfall {

/// The level loader of the match scene: builds the arena and spawns the hidden bots.
class GameLoader : public engine::Behaviour {
public:
    /// Parent of every spawned bot.
    engine::Ref<engine::GameObject> content;
    /// Half-width of the random horizontal scatter around a spawn point (world units).
    float offset = 1.5f;
    /// The bot, stored inactive so that it stays hidden until the waiting room shows it.
    engine::AssetRef<engine::GameObject> characterPrefab;

    /// A copy of `mapPrefab` at the world origin with the template's own rotation and no parent;
    /// null (logged) without a template.
    engine::GameObject* LoadMap(const engine::GameObject* mapPrefab);
    /// Spawns the bots: 3 on the first five levels, else one per point. Each takes a random point
    /// out of `positions` (never reused) and stands 0.5 above it, scattered by up to `offset`.
    std::vector<engine::Ref<engine::GameObject>>
    Load(std::vector<engine::Ref<engine::GameObject>>& positions);

    /// Bots a match at the stored level counter asks for, given `spawnPoints` of the arena.
    static int BotCount(int spawnPoints);
};

} // namespace floatfall
