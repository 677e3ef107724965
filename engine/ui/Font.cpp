/*
 * Answers text measuring and drawing queries from ImGuiLayer's baked glyphs, where Advance and
 * Ascent scale the metrics of one fixed size and Glyph scales a font chosen for the requested
 * pixel size.
 */
#include "engine/ui/Font.h"

#include "engine/render/ImGuiLayer.h"

#include <imgui.h>

namespace engine {

namespace {

ImFont* MetricsFont(bool bold) {
    int count = 0;
    const float* sizes = ImGuiLayer::bakedSizes(count);
    return ImGuiLayer::FontForSize(sizes[count - 1], bold);
}

} // namespace

float Font::Advance(char32_t c, float size, bool bold) {
    ImFont* font = MetricsFont(bold);
    const ImFontGlyph* g = ImGuiLayer::FindGlyph(font, c);
    return g ? g->AdvanceX * size / font->FontSize : 0.f;
}

float Font::Ascent(float size, bool bold) {
    ImFont* font = MetricsFont(bold);
    return font->Ascent * size / font->FontSize;
}

GlyphQuad Font::Glyph(char32_t c, float pixelSize, float unitsPerPixel, bool bold) {
    GlyphQuad q;
    ImFont* font = ImGuiLayer::FontForSize(pixelSize, bold);
    const ImFontGlyph* g = ImGuiLayer::FindGlyph(font, c);
    if (!g) return q;
    // Converts font pixels to layout units: a 32-pixel font drawn at pixelSize 16 with
    // unitsPerPixel 0.5 gives 0.25, so an advance of 20 becomes 5.
    const float s = pixelSize / font->FontSize * unitsPerPixel;
    q.advance = g->AdvanceX * s;
    // ImGui's boxes grow downward, so Y0 and Y1 are negated and swapped, and V1 goes with the
    // bottom edge.
    q.min = Vector2(g->X0 * s, -g->Y1 * s);
    q.max = Vector2(g->X1 * s, -g->Y0 * s);
    q.uvMin = Vector2(g->U0, g->V1);
    q.uvMax = Vector2(g->U1, g->V0);
    q.ascent = font->Ascent * s;
    q.visible = g->Visible;
    return q;
}

int Font::atlasGeneration() {
    return ImGuiLayer::atlasGeneration();
}

void* Font::atlasTexture() {
    ImGuiLayer::EnsureContext();
    return ImGui::GetIO().Fonts->TexID;
}

Vector2 Font::whitePixelUv() {
    ImGuiLayer::EnsureContext();
    const ImVec2 uv = ImGui::GetIO().Fonts->TexUvWhitePixel;
    return Vector2(uv.x, uv.y);
}

} // namespace engine
