#pragma once

#include "engine/core/Math.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class UiDrawList;

/// Adds the glyph quads of a laid-out text to `list` (the atlas texture must be its state).
/// `toScreen` maps the layout's local space to pixels; `pixelScale` is pixels per local unit.
void AddGlyphs(UiDrawList& list, const TextLayoutResult& layout, const Matrix4& toScreen, float pixelScale,
               const Color& tint, bool bold, bool italic, Vector2 pixelOffset = Vector2(0.f));

} // namespace engine
