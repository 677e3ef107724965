/*
 * Picks spawn points for the characters by drawing a platform and an offset on it until the point
 * is far enough from the places already taken.
 */
#include "bench/ArenaWorkload/ArenaContext.h"

#include "bench/ArenaWorkload/ArenaLayout.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace arena {

namespace {

bool FarFromAll(const engine::Vector3& p, const std::vector<engine::Vector3>& taken) {
    for (const engine::Vector3& q : taken) {
        const float dx = p.x - q.x, dz = p.z - q.z;
        // Comparing squares avoids a square root; a point exactly at the spacing is accepted.
        if (dx * dx + dz * dz < Layout::SpawnSpacing * Layout::SpawnSpacing) return false;
    }
    return true;
}

} // namespace

engine::Vector3 ArenaContext::DrawSpawn(const std::vector<engine::Vector3>& taken) const {
    // Removed platforms are filtered out first, so each draw lands on one that still stands.
    std::vector<const engine::GameObject*> standing;
    for (const auto& platform : platforms)
        if (platform) standing.push_back(platform.get());
    if (standing.empty()) return {0.f, Layout::SpawnHeight, 0.f};
    engine::Vector3 p{0.f};
    // There is one draw plus up to SpawnRedraws more. If all are too close, the last is used
    // anyway, so the loop always ends.
    for (int attempt = 0; attempt <= Layout::SpawnRedraws; ++attempt) {
        const auto index =
            static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(standing.size())));
        const engine::Transform& frame = standing[index]->transform();
        const float x = engine::Random::Range(-Layout::SpawnOffset, Layout::SpawnOffset);
        const float z = engine::Random::Range(-Layout::SpawnOffset, Layout::SpawnOffset);
        p = frame.position() + frame.rotation() * engine::Vector3(x, 0.f, z);
        p.y = Layout::SpawnHeight;
        if (FarFromAll(p, taken)) break;
    }
    return p;
}

} // namespace arena
