#pragma once

#include "engine/core/Math.h"
#include "engine/ui/TextLayout.h"

#include <vector>

namespace engine {

class UiDrawList;

/// One visible glyph of a laid-out text as a quad in the layout's local space.
struct GlyphQuadCorners {
    Vector2 corners[4];
    Vector2 uv[4];
    Color color;
};

/// The quads of a laid-out text, looked up in the font once; emit them as often as needed (an
/// outline draws the same glyphs five times). `pixelScale` is pixels per local unit; glyphs that
/// `tint` makes invisible are left out (and never asked of the font).
void PrepareGlyphs(const TextLayoutResult& layout, float pixelScale, const Color& tint, bool bold,
                   bool italic, std::vector<GlyphQuadCorners>& out);
/// Adds prepared quads to `list` (the atlas texture must be its state); `toScreen` maps the
/// layout's local space to pixels. `color`, when given, replaces every glyph's own colour.
void EmitGlyphs(UiDrawList& list, const std::vector<GlyphQuadCorners>& glyphs, const Matrix4& toScreen,
                const Color& tint, Vector2 pixelOffset = Vector2(0.f), const Color* color = nullptr);

/// PrepareGlyphs then EmitGlyphs.
void AddGlyphs(UiDrawList& list, const TextLayoutResult& layout, const Matrix4& toScreen, float pixelScale,
               const Color& tint, bool bold, bool italic, Vector2 pixelOffset = Vector2(0.f));

} // namespace engine
