#pragma once

#include "engine/core/Math.h"

namespace engine {

/// One glyph ready to draw at a pixel size: its box relative to the pen on the line's top edge
/// (y up, so the box lies below 0) and its place in the font atlas.
struct GlyphQuad {
    float advance = 0.f;
    Vector2 min{0.f}; // left, bottom
    Vector2 max{0.f}; // right, top
    Vector2 uvMin{0.f};
    Vector2 uvMax{0.f};
    /// Distance from the line's top to the baseline of the font the glyph comes from.
    float ascent = 0.f;
    bool visible = false;
};

/// The user interface's text face (DejaVu Sans, regular and bold, baked by ImGuiLayer). Layout
/// measures with the largest baked size scaled down, so a text's layout does not depend on the
/// pixel size it is drawn at; drawing takes the glyph pictures of the size that looks crispest.
/// Characters the face lacks (emoji, unsupported scripts) show its fallback glyph. A character the
/// face has but the atlas does not yet hold is measured and drawn as the fallback glyph until the
/// atlas gains it (at once outside a drawn frame, else at the next frame), which counts a generation.
class Font {
public:
    /// Width the pen moves for `c` at `size` (any unit: the result is in the same unit).
    static float Advance(char32_t c, float size, bool bold);
    /// Height of one line at `size`.
    static float LineHeight(float size) { return size; }
    /// Distance from a line's top to its baseline at `size`.
    static float Ascent(float size, bool bold);
    /// The glyph for drawing `c` at `pixelSize` pixels, scaled by `unitsPerPixel` into layout units.
    static GlyphQuad Glyph(char32_t c, float pixelSize, float unitsPerPixel, bool bold);
    /// Changes whenever the atlas gains characters: a layout made before may hold fallback glyphs.
    static int atlasGeneration();
    /// The atlas texture (null before a window uploads it).
    static void* atlasTexture();
    /// Texture coordinates of a fully white atlas texel, for flat colour.
    static Vector2 whitePixelUv();
};

} // namespace engine
