#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

#include <string_view>
#include <vector>

namespace engine {

/// How a label lays out its text inside its rectangle (canvas units).
struct TextSettings {
    float fontSize = 14.f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Lines wrap at the rectangle's width (at spaces; inside a word only when it alone is too long).
    bool wrap = true;
    /// Lines that do not fit the rectangle's height entirely are dropped.
    bool truncate = true;
    float lineSpacing = 1.f;
    bool richText = true;
    /// Picks the largest whole size in [minSize, maxSize] at which the text fits.
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    Color color{1.f};
    bool operator==(const TextSettings&) const = default;
};

/// One placed character.
struct LaidGlyph {
    char32_t codePoint = 0;
    /// Pen position: left edge and the top of its line, in the rectangle's local space (y up).
    float x = 0.f;
    float lineTop = 0.f;
    float advance = 0.f;
    float size = 0.f;
    Color color{1.f};
    bool bold = false;
    bool italic = false;
    /// Index of the character in the text without markup.
    int source = 0;
};

struct LaidLine {
    float top = 0.f;
    float height = 0.f;
    float width = 0.f;
    float x = 0.f; // left edge after alignment
    int firstGlyph = 0;
    int glyphCount = 0;
    /// Characters [firstSource, endSource) of the text without markup are on this line.
    int firstSource = 0;
    int endSource = 0;
};

struct TextLayoutResult {
    std::vector<LaidGlyph> glyphs;
    std::vector<LaidLine> lines;
    /// Width of the widest line and height of all lines.
    Vector2 size{0.f};
    /// The size best fit chose (the label's own size otherwise).
    float fontSize = 0.f;
    /// Characters of the text without markup (placed or not).
    int sourceLength = 0;
};

/// Breaks `text` into lines and places every character inside `rect`. Malformed UTF-8 shows as
/// U+FFFD; control characters other than the line break are not shown (a tab counts as a space).
TextLayoutResult LayoutText(std::string_view text, const TextSettings& settings, const Rect& rect);

} // namespace engine
