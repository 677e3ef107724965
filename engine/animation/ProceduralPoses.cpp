#include "engine/animation/ProceduralPoses.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float Pi = 3.14159265f;
constexpr float Tau = 2.f * Pi;

// Rotation signs, with y up and +z forward: a hanging limb turned by a negative angle about x
// swings forward; a left arm (at -x) is lifted outwards by a negative angle about z.

/// Half a sine over [begin, end] of `u`: 0 outside, 1 in the middle.
float Bump(float u, float begin, float end) {
    if (u <= begin || u >= end) return 0.f;
    return std::sin(Pi * (u - begin) / (end - begin));
}

void Squash(PartOffset& part, float amount) {
    // Wider as it gets shorter, so the volume seems kept.
    part.scale = {1.f + 0.6f * amount, 1.f - amount, 1.f + 0.6f * amount};
}

SkinPose Idle(float u, float selector) {
    const float s = std::sin(Tau * u);
    // Variant 0 breathes.
    SkinPose breathe;
    breathe[SkinPart::Body].position.y = 0.015f * s;
    breathe[SkinPart::Body].scale = {1.f - 0.01f * s, 1.f + 0.02f * s, 1.f - 0.01f * s};
    breathe[SkinPart::ArmL].euler.z = -3.f * s;
    breathe[SkinPart::ArmR].euler.z = 3.f * s;
    // Variant 1 looks around.
    SkinPose look;
    look[SkinPart::Head].euler.y = 25.f * s;
    look[SkinPart::Body].euler.y = 6.f * s;
    look[SkinPart::ArmL].euler.x = 5.f * s;
    look[SkinPart::ArmR].euler.x = -5.f * s;
    return Blend(breathe, look, std::clamp(selector, 0.f, 1.f));
}

SkinPose Walk(float u) {
    const float s = std::sin(Tau * u);
    SkinPose p;
    p[SkinPart::LegL].euler.x = 35.f * s;
    p[SkinPart::LegR].euler.x = -35.f * s;
    p[SkinPart::ArmL].euler.x = -30.f * s;
    p[SkinPart::ArmR].euler.x = 30.f * s;
    p[SkinPart::Body].position.y = 0.04f * std::abs(s); // one bob per step
    p[SkinPart::Body].euler.z = 4.f * s;
    p[SkinPart::Head].euler.z = -2.f * s;
    return p;
}

SkinPose Jump(float u) {
    const float crouch = Bump(u, 0.f, 0.15f);
    const float air = Bump(u, 0.15f, 0.8f);
    const float land = Bump(u, 0.8f, 1.f);
    SkinPose p;
    Squash(p[SkinPart::Body], 0.25f * crouch - 0.12f * air + 0.3f * land);
    p[SkinPart::Body].position.y = -0.05f * crouch - 0.06f * land;
    p[SkinPart::ArmL].euler.z = -70.f * air;
    p[SkinPart::ArmR].euler.z = 70.f * air;
    p[SkinPart::LegL].euler.x = -25.f * air;
    p[SkinPart::LegR].euler.x = -25.f * air;
    return p;
}

SkinPose Hit(float u) {
    // A sharp flinch that eases off.
    const float e =
        u < 0.2f ? std::sin(0.5f * Pi * u / 0.2f) : 0.5f + 0.5f * std::cos(Pi * (u - 0.2f) / 0.8f);
    SkinPose p;
    p[SkinPart::Body].euler.x = 20.f * e; // leans back
    p[SkinPart::Body].position.z = -0.06f * e;
    Squash(p[SkinPart::Body], 0.08f * e);
    p[SkinPart::Head].euler.x = 15.f * e;
    p[SkinPart::ArmL].euler = {-40.f * e, 0.f, -50.f * e};
    p[SkinPart::ArmR].euler = {-40.f * e, 0.f, 50.f * e};
    return p;
}

SkinPose Dance(float u, float selector) {
    const float s = std::sin(Tau * u);
    const float s2 = std::sin(2.f * Tau * u);
    SkinPose p;
    switch (DanceVariant(selector)) {
    case 0: // cheer: arms up and waving, hopping twice per beat
        p[SkinPart::Body].position.y = 0.08f * std::abs(s);
        p[SkinPart::ArmL].euler.z = -160.f + 15.f * s2;
        p[SkinPart::ArmR].euler.z = 160.f + 15.f * s2;
        p[SkinPart::Head].euler.z = 6.f * s;
        break;
    case 1: // sway from side to side
        p[SkinPart::Body].euler.z = 12.f * s;
        p[SkinPart::Body].position.x = 0.05f * s;
        p[SkinPart::Head].euler.z = -8.f * s;
        p[SkinPart::ArmL].euler.z = -45.f - 30.f * s;
        p[SkinPart::ArmR].euler.z = 45.f - 30.f * s;
        p[SkinPart::LegL].euler.x = 15.f * s;
        p[SkinPart::LegR].euler.x = -15.f * s;
        break;
    default: { // spin on the spot with the arms out
        const float turn = 360.f * u;
        p[SkinPart::Body].euler.y = turn > 180.f ? turn - 360.f : turn;
        p[SkinPart::Body].position.y = 0.03f * std::abs(s2);
        p[SkinPart::ArmL].euler.z = -80.f;
        p[SkinPart::ArmR].euler.z = 80.f;
        break;
    }
    }
    return p;
}

} // namespace

int DanceVariant(float selector) {
    return std::clamp(static_cast<int>(std::floor(selector * 3.f)), 0, 2);
}

SkinPose ProceduralPose(AnimatorPose pose, float progress, float selector) {
    const float u = std::clamp(progress, 0.f, 1.f);
    switch (pose) {
    case AnimatorPose::Idle:
        return Idle(u, selector);
    case AnimatorPose::Walk:
        return Walk(u);
    case AnimatorPose::Jump:
        return Jump(u);
    case AnimatorPose::Hit:
        return Hit(u);
    case AnimatorPose::Dance:
        return Dance(u, selector);
    case AnimatorPose::None:
        break;
    }
    return {};
}

} // namespace engine
