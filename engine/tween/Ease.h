/*
 * Names the curves a tween can follow and pairs each with its text. A tween's record holds one of
 * them, and TweenSystem::Apply passes it to EaseProgress to turn linear progress into the blend
 * between start and end values.
 */
#pragma once

#include "engine/core/EnumNames.h"

namespace engine {

/// Easing curves of tweens. Every curve maps 0 to 0 and 1 to 1; back and elastic curves overshoot
/// in between. OutQuad is the default of every tween.
enum class Ease {
    // TweenRecord::Reset gives this curve to shakes and OutQuad to the other kinds.
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    // Apply does not clamp an eased value outside [0, 1]: from 0 to 10, an eased 1.1 writes 11.
    // Setters must accept such values.
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// Eased progress for the linear progress `t` (clamped to [0, 1]); exactly 0 at 0 and 1 at 1.
float EaseProgress(Ease ease, float t);

} // namespace engine

// Stands outside the namespace, so the names are written in full. It has one entry for every
// enumerator; a new curve needs its own entry here.
ENGINE_ENUM_NAMES(engine::Ease, {engine::Ease::Linear, "Linear"}, {engine::Ease::InQuad, "InQuad"},
                  {engine::Ease::OutQuad, "OutQuad"}, {engine::Ease::InOutQuad, "InOutQuad"},
                  {engine::Ease::InCubic, "InCubic"}, {engine::Ease::OutCubic, "OutCubic"},
                  {engine::Ease::InOutCubic, "InOutCubic"}, {engine::Ease::InQuart, "InQuart"},
                  {engine::Ease::OutQuart, "OutQuart"}, {engine::Ease::InOutQuart, "InOutQuart"},
                  {engine::Ease::InQuint, "InQuint"}, {engine::Ease::OutQuint, "OutQuint"},
                  {engine::Ease::InOutQuint, "InOutQuint"}, {engine::Ease::InSine, "InSine"},
                  {engine::Ease::OutSine, "OutSine"}, {engine::Ease::InOutSine, "InOutSine"},
                  {engine::Ease::InExpo, "InExpo"}, {engine::Ease::OutExpo, "OutExpo"},
                  {engine::Ease::InOutExpo, "InOutExpo"}, {engine::Ease::InCirc, "InCirc"},
                  {engine::Ease::OutCirc, "OutCirc"}, {engine::Ease::InOutCirc, "InOutCirc"},
                  {engine::Ease::InElastic, "InElastic"}, {engine::Ease::OutElastic, "OutElastic"},
                  {engine::Ease::InOutElastic, "InOutElastic"}, {engine::Ease::InBack, "InBack"},
                  {engine::Ease::OutBack, "OutBack"}, {engine::Ease::InOutBack, "InOutBack"},
                  {engine::Ease::InBounce, "InBounce"}, {engine::Ease::OutBounce, "OutBounce"},
                  {engine::Ease::InOutBounce, "InOutBounce"});
