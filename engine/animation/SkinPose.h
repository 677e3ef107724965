#pragma once

#include "engine/core/Math.h"

#include <array>
#include <cstddef>

namespace engine {

/// The named parts of a skin that the animator poses.
enum class SkinPart { Body, Head, ArmL, ArmR, LegL, LegR };
inline constexpr std::size_t SkinPartCount = 6;

/// A part's displacement from its rest pose, in its parent's space: added to the rest position,
/// turned before the rest rotation (Euler degrees), multiplied into the rest scale.
struct PartOffset {
    Vector3 position{0.f};
    Vector3 euler{0.f};
    Vector3 scale{1.f};
};

/// Offsets of every part for one moment of a motion.
struct SkinPose {
    std::array<PartOffset, SkinPartCount> parts{};

    PartOffset& operator[](SkinPart p) { return parts[static_cast<std::size_t>(p)]; }
    const PartOffset& operator[](SkinPart p) const { return parts[static_cast<std::size_t>(p)]; }
};

/// `a` at weight 0, `b` at weight 1, straight in between.
inline SkinPose Blend(const SkinPose& a, const SkinPose& b, float weight) {
    SkinPose out;
    for (std::size_t i = 0; i < SkinPartCount; ++i) {
        out.parts[i].position = glm::mix(a.parts[i].position, b.parts[i].position, weight);
        out.parts[i].euler = glm::mix(a.parts[i].euler, b.parts[i].euler, weight);
        out.parts[i].scale = glm::mix(a.parts[i].scale, b.parts[i].scale, weight);
    }
    return out;
}

} // namespace engine
