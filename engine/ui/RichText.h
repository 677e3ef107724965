#pragma once

#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A stretch of text in one style.
struct RichRun {
    std::string text;
    /// Font size set by a <size> tag; empty: the label's own size.
    std::optional<float> size;
    /// Colour set by a <color> tag; empty: the label's own colour.
    std::optional<Color> color;
    bool bold = false;
    bool italic = false;
    friend bool operator==(const RichRun&, const RichRun&) = default;
};

/// Markup of labels: <size=N> (a positive number, in canvas units), <color=#RRGGBB>,
/// <color=#RRGGBBAA> or <color=name>, <b> and <i>, each closed by its </tag>. Tags nest; a
/// closing tag ends the innermost open tag of its kind. Anything that is not a well-formed,
/// known tag (unknown names, bad values, a closing tag with nothing open, a missing '>') stays
/// in the text as written, so no input can make text disappear or break the parse.
class RichText {
public:
    static std::vector<RichRun> Parse(std::string_view text);
    /// The text without its markup.
    static std::string StripTags(std::string_view text);
    /// A colour name or hex text as the <color> tag reads it.
    static std::optional<Color> ParseColor(std::string_view value);
};

} // namespace engine
