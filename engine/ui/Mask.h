#pragma once

#include "engine/core/Component.h"

namespace engine {

/// Clips everything below its object to the object's rectangle (on screen, axis-aligned); the
/// pointer cannot hit clipped-away parts. The object's own graphic draws unless
/// `showMaskGraphic` is false (it is still hit by the pointer).
class Mask final : public Behaviour {
public:
    bool showMaskGraphic = true;
};

/// Clips everything below its object to the object's rectangle, without a graphic of its own
/// (scroll viewports).
class RectMask2D final : public Behaviour {};

} // namespace engine
