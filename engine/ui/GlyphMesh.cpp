/*
 * Turns laid-out glyphs into textured quads on a draw list. Each visible glyph is fetched at its
 * size in screen pixels, put on the layout's baseline in local units, slanted if italic, and only
 * then mapped to the screen.
 */
#include "engine/ui/GlyphMesh.h"

#include "engine/ui/Font.h"
#include "engine/ui/UiDrawList.h"

#include <algorithm>

namespace engine {

void AddGlyphs(UiDrawList& list, const TextLayoutResult& layout, const Matrix4& toScreen, float pixelScale,
               const Color& tint, bool styleBold, bool styleItalic, Vector2 pixelOffset) {
    // Keeps the division by pixelScale below finite when the scale is zero.
    pixelScale = std::max(pixelScale, 1e-4f);
    auto screen = [&](Vector2 p) { return Vector2(toScreen * Vector4(p, 0.f, 1.f)) + pixelOffset; };
    for (const LaidGlyph& g : layout.glyphs) {
        if (g.codePoint == ' ') continue;
        const Color c = g.color * tint;
        if (c.a <= 0.f) continue;
        const bool bold = g.bold || styleBold;
        const GlyphQuad q = Font::Glyph(g.codePoint, g.size * pixelScale, 1.f / pixelScale, bold);
        if (!q.visible) continue;
        const float baseline = g.lineTop - Font::Ascent(g.size, bold);
        const float shear = (g.italic || styleItalic) ? 0.2f : 0.f;
        // The draw font's glyph box hangs from its own line top; align its baseline with the layout's.
        const float top = baseline + q.ascent;
        // The slant grows with the height above the baseline: a point 10 units up moves 2 to the
        // right, and one on the baseline stays.
        auto at = [&](float x, float y) { return screen({g.x + x + shear * (top + y - baseline), top + y}); };
        const Vector2 p[4] = {at(q.min.x, q.min.y), at(q.min.x, q.max.y), at(q.max.x, q.max.y),
                              at(q.max.x, q.min.y)};
        const Vector2 uv[4] = {
            {q.uvMin.x, q.uvMin.y}, {q.uvMin.x, q.uvMax.y}, {q.uvMax.x, q.uvMax.y}, {q.uvMax.x, q.uvMin.y}};
        list.AddQuad(p, uv, c);
    }
}

} // namespace engine
