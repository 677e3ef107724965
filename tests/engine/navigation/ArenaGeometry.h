#pragma once

#include "engine/core/Math.h"

#include <cmath>
#include <vector>

// Test and benchmark arenas as raw triangles, the way colliders hand them to the mesh builder.
namespace navigationtest {

/// A box described by the centre of its top face, its size and its turn about the vertical.
struct Platform {
    engine::Vector3 center; ///< centre of the top face
    engine::Vector3 size{3.f, 0.5f, 3.f};
    float yawDegrees = 0.f;

    /// True when `p` lies over the top face, at least `inset` inside its edges.
    bool Covers(const engine::Vector3& p, float inset = 0.f) const {
        const engine::Vector3 local =
            engine::AngleAxis(-yawDegrees, engine::Vec3::up) * (p - engine::Vector3(center.x, 0.f, center.z));
        return std::abs(local.x) <= size.x / 2 - inset && std::abs(local.z) <= size.z / 2 - inset;
    }
};

/// The twelve triangles of a box, wound counter-clockwise seen from outside (floors face up).
inline void AppendBox(const Platform& p, std::vector<engine::Vector3>& vertices, std::vector<int>& indices) {
    const int base = static_cast<int>(vertices.size());
    const engine::Quaternion turn = engine::AngleAxis(p.yawDegrees, engine::Vec3::up);
    for (int i = 0; i < 8; ++i) {
        const engine::Vector3 corner((i & 1 ? 0.5f : -0.5f) * p.size.x, (i & 2 ? 0.f : -1.f) * p.size.y,
                                     (i & 4 ? 0.5f : -0.5f) * p.size.z);
        vertices.push_back(p.center + turn * corner);
    }
    static const int faces[12][3] = {{2, 6, 7}, {2, 7, 3}, {0, 1, 5}, {0, 5, 4}, {0, 2, 3}, {0, 3, 1},
                                     {4, 5, 7}, {4, 7, 6}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
    for (const auto& face : faces)
        for (int k : face)
            indices.push_back(base + k);
}

inline void AppendPlatforms(const std::vector<Platform>& platforms, std::vector<engine::Vector3>& vertices,
                            std::vector<int>& indices) {
    for (const Platform& p : platforms)
        AppendBox(p, vertices, indices);
}

/// The largest arena: eight 3 x 0.5 x 3 platforms on a ring of radius 5, turned to face the
/// centre, and a centre platform. Every platform is its own island once the edges are eroded.
inline std::vector<Platform> RingArena() {
    std::vector<Platform> platforms;
    for (int i = 0; i < 8; ++i) {
        const float a = glm::radians(45.f * static_cast<float>(i));
        platforms.push_back({{5.f * std::sin(a), 0.f, 5.f * std::cos(a)}, {3.f, 0.5f, 3.f}, 45.f * i});
    }
    platforms.push_back({{0.f, 0.f, 0.f}, {3.f, 0.5f, 3.f}, 0.f});
    return platforms;
}

/// Two 6 x 6 platforms joined by a 4 m wide bridge along x, and a wall across the south half of
/// the west platform that paths must go around.
inline std::vector<Platform> BridgeArena() {
    return {{{-5.f, 0.f, 0.f}, {6.f, 0.5f, 6.f}},
            {{5.f, 0.f, 0.f}, {6.f, 0.5f, 6.f}},
            {{0.f, 0.f, 0.f}, {4.2f, 0.5f, 4.f}},
            {{-4.f, 2.f, -2.f}, {0.4f, 2.f, 2.f}}};
}

} // namespace navigationtest
