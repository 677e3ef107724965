#pragma once

#include "engine/ui/UiDrawList.h"

namespace engine {

/// Draws the user interface: 3D labels first, then every canvas in order, through ImGui's
/// background draw list (so ImGui's own windows stay on top). The geometry is built in headless
/// runs too, so tests can look at what would be drawn.
class UiRenderer {
public:
    /// Render order of the user interface: after the 3D scene (100) and ImGui's frame start (150),
    /// before ImGui's draw and the swap (1000).
    static constexpr int RenderOrder = 200;

    /// Lays out and builds this frame's geometry into `list` (cleared first).
    static void Build(UiDrawList& list);
    /// The geometry of the last rendered frame.
    static const UiDrawList& lastFrame();
};

} // namespace engine
