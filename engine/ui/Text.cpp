/*
 * Lays out a label's string, draws it, and answers where a caret goes and which character a point
 * hits. Drawing, caret placement and hit testing share the result of layout(), which runs
 * LayoutText again only when the text, settings, rectangle or font atlas generation differ from
 * those it last used. The preferred sizes bypass that cache, because they lay the text out in
 * rectangles of their own. Character indices count the text without markup, which is what lets
 * CaretPosition, IndexAt and the selection in Populate work together.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphMesh.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>

ENGINE_ENUM_NAMES(engine::Text::HorizontalWrapMode, {engine::Text::HorizontalWrapMode::Wrap, "Wrap"},
                  {engine::Text::HorizontalWrapMode::Overflow, "Overflow"});
ENGINE_ENUM_NAMES(engine::Text::VerticalWrapMode, {engine::Text::VerticalWrapMode::Truncate, "Truncate"},
                  {engine::Text::VerticalWrapMode::Overflow, "Overflow"});
ENGINE_ENUM_NAMES(engine::Text::FontStyle, {engine::Text::FontStyle::Normal, "Normal"},
                  {engine::Text::FontStyle::Bold, "Bold"}, {engine::Text::FontStyle::Italic, "Italic"},
                  {engine::Text::FontStyle::BoldAndItalic, "BoldAndItalic"});

namespace engine {

ENGINE_REGISTER_TYPE(Text, "Text") {
    type.Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("fontStyle", &Text::fontStyle)
        .Field("alignment", &Text::alignment)
        .Field("richText", &Text::richText)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("verticalOverflow", &Text::verticalOverflow)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
        .Field("resizeTextMinSize", &Text::resizeTextMinSize)
        .Field("resizeTextMaxSize", &Text::resizeTextMaxSize);
}

// Gathers the fields that affect layout, so layout() can compare them as one value. The colour is
// among them, so changing it causes a new layout. fontStyle is not: Populate passes it on when it
// adds the glyphs, so changing it keeps the cached layout.
TextSettings Text::Settings() const {
    TextSettings s;
    s.fontSize = fontSize;
    s.alignment = alignment;
    s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    s.truncate = verticalOverflow == VerticalWrapMode::Truncate;
    s.lineSpacing = lineSpacing;
    s.richText = richText;
    s.bestFit = resizeTextForBestFit;
    s.minSize = resizeTextMinSize;
    s.maxSize = resizeTextMaxSize;
    // Markup colours replace the label's own colour.
    s.color = color;
    return s;
}

const TextLayoutResult& Text::layout() const {
    const RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect{};
    const TextSettings s = Settings();
    // Read before laying out: if LayoutText itself moves the generation on, the older number is
    // stored and the next call lays out again.
    const int generation = Font::atlasGeneration();
    // cacheValid_ forces the first layout even when the label equals the empty cache, as with no
    // text in an empty rectangle.
    if (!cacheValid_ || cachedText_ != text || !(cachedSettings_ == s) || !(cachedRect_ == r) ||
        cachedGeneration_ != generation) {
        cached_ = LayoutText(text, s, r);
        cachedText_ = text;
        cachedSettings_ = s;
        cachedRect_ = r;
        cachedGeneration_ = generation;
        cacheValid_ = true;
    }
    // The reference points into the cache, so a later call that finds a change overwrites what the
    // caller holds. Populate keeps it across its calls to CaretPosition, so text, settings and
    // rectangle must not change in between.
    return cached_;
}

// With wrapping off, only line breaks in the text itself end a line, so the zero-width rectangle
// does not matter. Best fit is off because it would fit the text to that empty rectangle.
float Text::layoutPreferredWidth() const {
    TextSettings s = Settings();
    s.wrap = false;
    s.truncate = false;
    s.bestFit = false;
    return LayoutText(text, s, Rect{0.f, 0.f, 0.f, 0.f}).size.x;
}

// Keeps the label's wrap setting, so the answer depends on the current width: set the width before
// asking for the height. Truncation must be off, or the zero-height rectangle would drop the lines
// being measured.
float Text::layoutPreferredHeight() const {
    TextSettings s = Settings();
    s.truncate = false;
    s.bestFit = false;
    const RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect{};
    return LayoutText(text, s, Rect{0.f, 0.f, r.width, 0.f}).size.y;
}

// Takes the first line that ends after `index`, or the last line when none does. With lines [0, 5)
// and [5, 9), index 5 is the start of the second line and 9 the end of it. The y returned is the
// line's top, so a caret extends downwards from it.
Vector2 Text::CaretPosition(int index, float* lineHeight) const {
    const TextLayoutResult& l = layout();
    const RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect{};
    if (l.lines.empty()) {
        const float h = Font::LineHeight(fontSize);
        if (lineHeight) *lineHeight = h;
        const float x = r.x + r.width * HorizontalFraction(alignment);
        // Without lines the caret stands where a single line of the label's size would. In a
        // rectangle from 0 to 100 with h = 20 and a vertical fraction of 0.5, the top is 100 - 80
        // * 0.5 = 60.
        const float top = r.yMax() - (r.height - h) * (1.f - VerticalFraction(alignment));
        return Vector2(x, top);
    }
    const LaidLine* line = &l.lines.back();
    for (const LaidLine& candidate : l.lines)
        if (index < candidate.endSource) {
            line = &candidate;
            break;
        }
    if (lineHeight) *lineHeight = line->height;
    float x = line->x + line->width;
    for (int g = line->firstGlyph; g < line->firstGlyph + line->glyphCount; ++g) {
        const LaidGlyph& glyph = l.glyphs[static_cast<std::size_t>(g)];
        // Not every character need have a glyph, so the first one at or after `index` is taken; if
        // there is none, x stays at the line's end.
        if (glyph.source >= index) {
            x = glyph.x;
            break;
        }
    }
    return Vector2(x, line->top);
}

int Text::IndexAt(Vector2 local) const {
    const TextLayoutResult& l = layout();
    if (l.lines.empty()) return 0;
    const LaidLine* line = &l.lines.back();
    // Lines run from top to bottom, so the first whose bottom edge is not above the point wins. A
    // point above the text gets the first line, one below it the last.
    for (const LaidLine& candidate : l.lines)
        if (local.y >= candidate.top - candidate.height) {
            line = &candidate;
            break;
        }
    int best = line->endSource;
    if (line != &l.lines.back() && line->glyphCount > 0)
        best = l.glyphs[static_cast<std::size_t>(line->firstGlyph + line->glyphCount - 1)].source + 1;
    for (int g = line->firstGlyph; g < line->firstGlyph + line->glyphCount; ++g) {
        const LaidGlyph& glyph = l.glyphs[static_cast<std::size_t>(g)];
        // The boundary lies at the glyph's middle: with x = 10 and an advance of 8, a point at 13
        // goes before the character and one at 15 after it.
        if (local.x < glyph.x + glyph.advance * 0.5f) return glyph.source;
        best = glyph.source + 1;
    }
    return best;
}

void Text::Populate(UiDrawList& list, const GraphicContext& ctx) {
    Color tintColor = tint();
    tintColor.a *= ctx.alpha;
    const TextLayoutResult& l = layout();
    auto toScreen = [&](Vector2 p) { return Vector2(ctx.localToScreen * Vector4(p, 0.f, 1.f)); };
    // Corners are transformed one by one, in the order AddQuad expects, so a rotated label gets
    // rotated rectangles. Sampling the atlas's white pixel lets them share a batch with the
    // glyphs.
    auto addLocalRect = [&](const Rect& r, const Color& c) {
        const Vector2 uv = Font::whitePixelUv();
        const Vector2 p[4] = {toScreen({r.x, r.y}), toScreen({r.x, r.yMax()}), toScreen({r.xMax(), r.yMax()}),
                              toScreen({r.xMax(), r.y})};
        const Vector2 uvs[4] = {uv, uv, uv, uv};
        list.AddQuad(p, uvs, c);
    };
    list.SetState(Font::atlasTexture(), ctx.clip);

    // The selection is added before the glyphs so that it lies behind them. Its ends may come in
    // either order, hence the min and max.
    if (caret_.visible && caret_.selectionStart != caret_.selectionEnd) {
        const int a = std::min(caret_.selectionStart, caret_.selectionEnd);
        const int b = std::max(caret_.selectionStart, caret_.selectionEnd);
        for (const LaidLine& line : l.lines) {
            const int from = std::max(a, line.firstSource), to = std::min(b, line.endSource);
            if (from >= to) continue;
            // A selection reaching the line's end must use the line's own right edge, since
            // CaretPosition would answer with the start of the next line. Selecting 3 to 8 over
            // lines [0, 5) and [5, 12) gives 3 to 5 and 5 to 8.
            const float x0 = CaretPosition(from).x,
                        x1 = to >= line.endSource ? line.x + line.width : CaretPosition(to).x;
            addLocalRect(Rect{x0, line.top - line.height, std::max(x1 - x0, 1.f), line.height},
                         caret_.selectionColor);
        }
    }

    const bool styleBold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    const bool styleItalic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    AddGlyphs(list, l, ctx.localToScreen, ctx.pixelScale, tintColor, styleBold, styleItalic);

    if (caret_.visible && caret_.selectionStart == caret_.selectionEnd) {
        float h = 0.f;
        const Vector2 at = CaretPosition(caret_.position, &h);
        addLocalRect(Rect{at.x, at.y - h, caret_.width, h},
                     caret_.caretColor * Color(1.f, 1.f, 1.f, ctx.alpha));
    }
}

} // namespace engine
