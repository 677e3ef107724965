/*
 * Turns laid-out text into textured quads in two steps: PrepareGlyphs looks up, aligns and slants
 * each glyph in local space, and EmitGlyphs transforms and tints the result into a draw list.
 */
#include "engine/ui/GlyphMesh.h"

#include "engine/ui/Font.h"
#include "engine/ui/UiDrawList.h"

#include <algorithm>

namespace engine {

void PrepareGlyphs(const TextLayoutResult& layout, float pixelScale, const Color& tint, bool styleBold,
                   bool styleItalic, std::vector<GlyphQuadCorners>& out) {
    out.clear();
    // Keeps the division 1 / pixelScale below finite when the scale is zero or negative.
    pixelScale = std::max(pixelScale, 1e-4f);
    for (const LaidGlyph& g : layout.glyphs) {
        if (g.codePoint == ' ' || (g.color * tint).a <= 0.f) continue;
        const bool bold = g.bold || styleBold;
        const GlyphQuad q = Font::Glyph(g.codePoint, g.size * pixelScale, 1.f / pixelScale, bold);
        if (!q.visible) continue;
        const float baseline = g.lineTop - Font::Ascent(g.size, bold);
        const float shear = (g.italic || styleItalic) ? 0.2f : 0.f;
        // The draw font's glyph box hangs from its own line top; align its baseline with the layout's.
        const float top = baseline + q.ascent;
        // Slants 0.2 units per unit of height above the baseline, which itself stays put: a corner
        // 10 units above moves 2 right, one 5 below moves 1 left.
        auto at = [&](float x, float y) { return Vector2(g.x + x + shear * (top + y - baseline), top + y); };
        out.push_back(
            {{at(q.min.x, q.min.y), at(q.min.x, q.max.y), at(q.max.x, q.max.y), at(q.max.x, q.min.y)},
             {{q.uvMin.x, q.uvMin.y}, {q.uvMin.x, q.uvMax.y}, {q.uvMax.x, q.uvMax.y}, {q.uvMax.x, q.uvMin.y}},
             g.color});
    }
}

void EmitGlyphs(UiDrawList& list, const std::vector<GlyphQuadCorners>& glyphs, const Matrix4& toScreen,
                const Color& tint, Vector2 pixelOffset, const Color* color) {
    for (const GlyphQuadCorners& g : glyphs) {
        // A replacement colour can't bring back glyphs that PrepareGlyphs dropped for their own
        // alpha.
        const Color c = (color ? *color : g.color) * tint;
        if (c.a <= 0.f) continue;
        Vector2 p[4];
        for (int k = 0; k < 4; ++k)
            p[k] = Vector2(toScreen * Vector4(g.corners[k], 0.f, 1.f)) + pixelOffset;
        list.AddQuad(p, g.uv, c);
    }
}

void AddGlyphs(UiDrawList& list, const TextLayoutResult& layout, const Matrix4& toScreen, float pixelScale,
               const Color& tint, bool bold, bool italic, Vector2 pixelOffset) {
    // The user interface is built on the main thread only.
    static std::vector<GlyphQuadCorners> glyphs;
    // PrepareGlyphs clears the shared list first, so its memory is reused but nothing carries over
    // between calls.
    PrepareGlyphs(layout, pixelScale, tint, bold, italic, glyphs);
    EmitGlyphs(list, glyphs, toScreen, tint, pixelOffset);
}

} // namespace engine
