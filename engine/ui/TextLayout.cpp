/*
 * Breaks text into lines and places each glyph in a rectangle whose y axis points up. LayoutText
 * flattens the string into items once, and Place turns those items into aligned lines for one font
 * size. Best fit runs Place several times over the same items in a binary search, with Fits
 * judging each try. Item sizes are relative to the label's, so the items need no rebuilding
 * between tries. Source indices tie glyphs and lines back to the characters for caret work.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Utf8.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct Item {
    char32_t c;
    float size; // relative to the label's size: the actual size is size × scale
    Color color;
    bool bold, italic;
    int source;
};

std::vector<Item> Items(std::string_view text, const TextSettings& s) {
    std::vector<Item> items;
    int source = 0;
    auto add = [&](std::string_view part, float size, Color color, bool bold, bool italic) {
        for (std::size_t pos = 0; pos < part.size();) {
            char32_t c = utf8::Next(part, pos);
            // Counted before control characters are skipped, so later indices stay in step: if the
            // middle one of three characters is a control, the items get 0 and 2.
            const int index = source++;
            if (c == '\t') c = ' ';
            if (c != '\n' && utf8::IsControl(c)) continue;
            items.push_back({c, size, color, bold, italic, index});
        }
    };
    if (s.richText) {
        for (const RichRun& run : RichText::Parse(text))
            add(run.text, run.size.value_or(s.fontSize) / s.fontSize, run.color.value_or(s.color), run.bold,
                run.italic);
    } else {
        add(text, 1.f, s.color, false, false);
    }
    // Its source is the total character count, which closes the last line. It also means
    // items.back() exists for empty text.
    items.push_back({0, 1.f, s.color, false, false, source}); // end marker, never placed
    return items;
}

/// Line breaking and placement at one size.
TextLayoutResult Place(const std::vector<Item>& items, const TextSettings& s, const Rect& rect,
                       float fontSize) {
    TextLayoutResult out;
    out.fontSize = fontSize;
    out.sourceLength = items.back().source;
    const float scale = fontSize;
    const float maxWidth = s.wrap ? rect.width : INFINITY;
    const std::size_t count = items.size() - 1;
    std::vector<float> advance(count);
    for (std::size_t i = 0; i < count; ++i)
        advance[i] =
            items[i].c == '\n' ? 0.f : Font::Advance(items[i].c, items[i].size * scale, items[i].bold);

    struct Span {
        std::size_t begin, end; // items on the line; a trailing space or break is excluded
        std::size_t next;       // first item of the next line
    };
    std::vector<Span> spans;
    std::size_t start = 0;
    // Equality is let through so that empty text, or text ending in a break, still gets a last
    // empty line for the caret.
    while (start <= count) {
        float width = 0.f;
        std::size_t i = start;
        std::size_t lastSpace = SIZE_MAX;
        Span span{start, count, count + 1};
        for (; i < count; ++i) {
            if (items[i].c == '\n') {
                span = {start, i, i + 1};
                break;
            }
            if (items[i].c == ' ') lastSpace = i;
            // A line takes at least one item even if that is too wide, or the loop would not
            // advance. Spaces may hang over the edge. With advances of 10 and a width of 45, "abc
            // def" breaks at the space when d would reach 50, while "abcdef" is cut before e.
            if (width + advance[i] > maxWidth && i > start && items[i].c != ' ') {
                if (lastSpace != SIZE_MAX && lastSpace > start)
                    span = {start, lastSpace, lastSpace + 1};
                else
                    span = {start, i, i};
                break;
            }
            width += advance[i];
        }
        if (i == count) span = {start, count, count + 1};
        spans.push_back(span);
        if (span.next > count) break;
        start = span.next;
    }

    float y = 0.f; // top of the next line, measured down from the block's top
    for (const Span& span : spans) {
        LaidLine line;
        float tallest = 0.f;
        for (std::size_t i = span.begin; i < span.end; ++i)
            tallest = std::max(tallest, items[i].size * scale);
        // A blank line has no items to measure, so it takes the label's own size.
        if (tallest == 0.f) tallest = scale;
        line.height = Font::LineHeight(tallest) * s.lineSpacing;
        // The test leaves line spacing out, so space below the last line does not push it out.
        // With a font line height of 20, spacing 1.5 and a rectangle 50 high, the second line
        // starts at 30 and just fits, and the third is dropped.
        if (s.truncate && y + Font::LineHeight(tallest) > rect.height + 0.001f && !out.lines.empty()) break;
        if (s.truncate && Font::LineHeight(tallest) > rect.height + 0.001f) break;
        line.top = -y;
        line.firstGlyph = static_cast<int>(out.glyphs.size());
        line.firstSource = items[span.begin].source;
        // This is where the next line starts, so the space or break dropped at the end still
        // counts as part of this line.
        line.endSource = items[std::min(span.next, count)].source;
        float x = 0.f;
        for (std::size_t i = span.begin; i < span.end; ++i) {
            LaidGlyph g;
            g.codePoint = items[i].c;
            g.x = x;
            g.advance = advance[i];
            g.size = items[i].size * scale;
            g.color = items[i].color;
            g.bold = items[i].bold;
            g.italic = items[i].italic;
            g.source = items[i].source;
            // Baselines of mixed sizes line up: a smaller glyph sits lower in the line box.
            g.lineTop = -y - (Font::Ascent(tallest, false) - Font::Ascent(g.size, false));
            out.glyphs.push_back(g);
            x += advance[i];
        }
        line.glyphCount = static_cast<int>(out.glyphs.size()) - line.firstGlyph;
        line.width = x;
        out.lines.push_back(line);
        y += line.height;
        out.size.x = std::max(out.size.x, x);
    }
    out.size.y = y;
    // Alignment inside the rectangle.
    const float hx = HorizontalFraction(s.alignment), vy = VerticalFraction(s.alignment);
    // A fraction of 1 puts the block's top at the rectangle's top, and 0 its bottom at the bottom.
    // At 0.5, a block of 60 in a height of 50 sticks out by 5 at each end.
    const float blockTop = rect.yMax() - (rect.height - out.size.y) * (1.f - vy);
    // Each line moves by its own spare width: at fraction 0.5, a line of 40 in a width of 100
    // moves by 30.
    for (LaidLine& line : out.lines) {
        const float dx = rect.x + (rect.width - line.width) * hx;
        line.x = dx;
        line.top += blockTop;
        for (int g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
            out.glyphs[static_cast<std::size_t>(g)].x += dx;
            out.glyphs[static_cast<std::size_t>(g)].lineTop += blockTop;
        }
    }
    return out;
}

bool Fits(const TextLayoutResult& r, const std::vector<Item>& items, const Rect& rect) {
    // Truncation removes lines from the end, so a last end index short of the total means that
    // characters are missing.
    const int shown = r.lines.empty() ? 0 : r.lines.back().endSource;
    return shown >= items.back().source && r.size.y <= rect.height + 0.001f &&
           r.size.x <= rect.width + 0.001f;
}

} // namespace

TextLayoutResult LayoutText(std::string_view text, const TextSettings& settings, const Rect& rect) {
    TextSettings s = settings;
    // Written as a negation so that NaN is caught as well as zero and negative sizes; Items
    // divides by this value.
    if (!(s.fontSize > 0.f)) s.fontSize = 1.f;
    const std::vector<Item> items = Items(text, s);
    if (!s.bestFit) return Place(items, s, rect, s.fontSize);
    // The largest whole size that still shows every character inside the rectangle.
    TextSettings fit = s;
    fit.truncate = true;
    int lo = std::max(1, s.minSize), hi = std::max(lo, s.maxSize);
    // The smallest size is placed without a test, so it is the answer, possibly truncated, when no
    // larger size fits.
    TextLayoutResult best = Place(items, fit, rect, static_cast<float>(lo));
    while (lo < hi) {
        // Rounded up so that the range shrinks: for 10 and 11 it tries 11, where rounding down
        // would try 10 forever. From 10 to 40 it tries 25, then 33 if that fits.
        const int mid = (lo + hi + 1) / 2;
        TextLayoutResult r = Place(items, fit, rect, static_cast<float>(mid));
        if (Fits(r, items, rect)) {
            lo = mid;
            best = std::move(r);
        } else {
            hi = mid - 1;
        }
    }
    if (static_cast<float>(lo) != best.fontSize) best = Place(items, fit, rect, static_cast<float>(lo));
    return best;
}

} // namespace engine
