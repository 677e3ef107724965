#pragma once

#include "engine/core/Math.h"

#include <cstdint>

/// The arena workload: one fixed scene that costs the engine what a match costs it (physics,
/// navigation, ray casts, moving hazards, triggers), defined to the number so that runs and
/// engines can be compared on the same work.
namespace arena {

// Units m, s, kg; y up.
namespace Layout {
inline constexpr float Gravity = 9.8f;
inline constexpr float FixedStepSeconds = 0.02f;
inline constexpr float FrameSeconds = 1.f / 60.f;
inline constexpr int Frames = 3600;
inline constexpr std::uint32_t Seed = 20240601u;

inline constexpr int PlatformLayer = 1;
inline constexpr int CharacterLayer = 2;
inline constexpr int HazardLayer = 4;

inline constexpr int PlatformCount = 8;
inline constexpr float PlatformRingRadius = 5.f;
inline constexpr float PlatformStepDegrees = 45.f;
inline constexpr engine::Vector3 PlatformSize{3.f, 0.5f, 3.f};

inline constexpr int CharacterCount = 13;
inline constexpr float CharacterRadius = 0.35f;
inline constexpr float CharacterHeight = 1.9f;
inline constexpr float CharacterMass = 1.f;
inline constexpr float CharacterFriction = 1.f;
inline constexpr float SpawnHeight = 2.f;
inline constexpr float SpawnOffset = 1.f;   ///< uniform ± in the platform's frame
inline constexpr float SpawnSpacing = 0.8f; ///< horizontal, from every earlier spawn
inline constexpr int SpawnRedraws = 100;
inline constexpr float RespawnBelowY = -5.f;

inline constexpr float RayRise = 1.f; ///< the ground ray starts this far above the centre
inline constexpr float RayLength = 11.f;
inline constexpr float WalkSpeed = 3.f;
inline constexpr float CornerReach = 0.1f; ///< horizontal
inline constexpr float ContactImpulse = 3.f;

inline constexpr int HazardCount = 3;
inline constexpr engine::Vector3 HazardSize{4.f, 0.3f, 0.3f}; ///< long axis radial
inline constexpr float HazardRingRadius = 5.f;
inline constexpr float HazardHeight = 0.5f;
inline constexpr float HazardTurnDegreesPerSecond = 120.f;
inline constexpr float HazardStartDegrees[HazardCount] = {0.f, 120.f, 240.f};

inline constexpr int RemovedPlatform = 0;
inline constexpr int RemovalFrame = 1800;

// Navigation mesh build.
inline constexpr float NavCellSize = 0.1f;
inline constexpr float NavCellHeight = 0.1f;
inline constexpr float NavMaxSlopeDegrees = 45.f;
inline constexpr float NavWalkableHeight = 1.9f;
inline constexpr float NavClimb = 0.3f;
inline constexpr float NavAgentRadius = 0.35f;
inline constexpr int NavMinRegionCells = 64;
} // namespace Layout

/// Centre of a box on the ring at `degrees` (x = r cos t, z = -r sin t), at height `y`.
engine::Vector3 RingPoint(float radius, float degrees, float y);
/// Turn of `degrees` about the vertical axis: it carries the box's x axis along the ring's radius.
engine::Quaternion RingRotation(float degrees);

} // namespace arena
