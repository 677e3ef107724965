/*
 * Splits label markup into runs of one style and reads colour text. Parse scans from left to
 * right; a '<' with its own '>' goes through ParseTag and then Apply, and only when both succeed
 * does the style change and the tag leave the output. Otherwise the '<' is copied as ordinary text
 * and the scan goes on from the next character. Style holds what is open at that point, and RunFor
 * takes the innermost size and colour from it. StripTags joins the runs, so it agrees with Parse
 * on what counts as a tag.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace engine {

namespace {

// Sizes and colours are stacks because closing one brings back the value around it; bold and
// italic need only a depth.
struct Style {
    std::vector<float> sizes;
    std::vector<Color> colors;
    int bold = 0;
    int italic = 0;
};

enum class TagKind { Bold, Italic, Size, Color };

struct Tag {
    TagKind kind;
    bool closing = false;
    float size = 0.f;
    Color color{1.f};
};

std::optional<float> ParseSize(std::string_view v) {
    float value = 0.f;
    const char* end = v.data() + v.size();
    auto [ptr, ec] = std::from_chars(v.data(), end, value);
    // from_chars stops at the first character it cannot use, so ptr != end rejects "12px"; it also
    // reads "inf" and "nan", which isfinite turns away.
    if (ec != std::errc() || ptr != end || !std::isfinite(value) || value <= 0.f) return std::nullopt;
    return value;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes the text between '<' and '>'. Names must match exactly, so "B" or "b " is no tag.
std::optional<Tag> ParseTag(std::string_view body) {
    Tag tag;
    if (!body.empty() && body.front() == '/') {
        tag.closing = true;
        body.remove_prefix(1);
    }
    const std::size_t eq = body.find('=');
    const std::string_view name = body.substr(0, eq);
    const std::string_view value = eq == std::string_view::npos ? std::string_view{} : body.substr(eq + 1);
    // Tells "b=" from "b": the value is empty in both, but only the second is a tag.
    const bool hasValue = eq != std::string_view::npos;
    if (name == "b" || name == "i") {
        if (hasValue) return std::nullopt;
        tag.kind = name == "b" ? TagKind::Bold : TagKind::Italic;
        return tag;
    }
    if (name == "size") {
        tag.kind = TagKind::Size;
        if (tag.closing) return hasValue ? std::nullopt : std::optional<Tag>(tag);
        auto size = ParseSize(value);
        if (!size) return std::nullopt;
        tag.size = *size;
        return tag;
    }
    if (name == "color") {
        tag.kind = TagKind::Color;
        if (tag.closing) return hasValue ? std::nullopt : std::optional<Tag>(tag);
        auto color = RichText::ParseColor(value);
        if (!color) return std::nullopt;
        tag.color = *color;
        return tag;
    }
    return std::nullopt;
}

/// Applies `tag` to `style`; false when a closing tag has nothing to close.
bool Apply(const Tag& tag, Style& style) {
    // Each failure returns before style is touched.
    switch (tag.kind) {
    case TagKind::Bold:
        if (tag.closing && style.bold == 0) return false;
        style.bold += tag.closing ? -1 : 1;
        return true;
    case TagKind::Italic:
        if (tag.closing && style.italic == 0) return false;
        style.italic += tag.closing ? -1 : 1;
        return true;
    case TagKind::Size:
        if (!tag.closing) {
            style.sizes.push_back(tag.size);
            return true;
        }
        if (style.sizes.empty()) return false;
        style.sizes.pop_back();
        return true;
    case TagKind::Color:
        if (!tag.closing) {
            style.colors.push_back(tag.color);
            return true;
        }
        if (style.colors.empty()) return false;
        style.colors.pop_back();
        return true;
    }
    return false;
}

RichRun RunFor(const Style& style) {
    RichRun run;
    if (!style.sizes.empty()) run.size = style.sizes.back();
    if (!style.colors.empty()) run.color = style.colors.back();
    run.bold = style.bold > 0;
    run.italic = style.italic > 0;
    return run;
}

// Leaves out the text, which operator== of RichRun would compare too.
bool SameStyle(const RichRun& a, const RichRun& b) {
    return a.size == b.size && a.color == b.color && a.bold == b.bold && a.italic == b.italic;
}

} // namespace

std::optional<Color> RichText::ParseColor(std::string_view v) {
    static const std::pair<const char*, Color> names[] = {
        {"black", {0.f, 0.f, 0.f, 1.f}},       {"white", {1.f, 1.f, 1.f, 1.f}},
        {"red", {1.f, 0.f, 0.f, 1.f}},         {"green", {0.f, 0.5f, 0.f, 1.f}},
        {"lime", {0.f, 1.f, 0.f, 1.f}},        {"blue", {0.f, 0.f, 1.f, 1.f}},
        {"yellow", {1.f, 0.92f, 0.016f, 1.f}}, {"cyan", {0.f, 1.f, 1.f, 1.f}},
        {"magenta", {1.f, 0.f, 1.f, 1.f}},     {"grey", {0.5f, 0.5f, 0.5f, 1.f}},
        {"gray", {0.5f, 0.5f, 0.5f, 1.f}},     {"orange", {1.f, 0.65f, 0.f, 1.f}},
        {"purple", {0.5f, 0.f, 0.5f, 1.f}},
    };
    for (const auto& [name, color] : names)
        if (v == name) return color;
    if (v.size() != 7 && v.size() != 9) return std::nullopt;
    if (v.front() != '#') return std::nullopt;
    // Alpha stays 1 when only six digits follow the '#'.
    Color c{1.f};
    // Each step reads the two digits after i: "#FF8000" gives 255, 128 and 0, so about 1, 0.5 and
    // 0.
    for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
        const int hi = HexDigit(v[i + 1]), lo = v.size() > i + 2 ? HexDigit(v[i + 2]) : -1;
        if (hi < 0 || lo < 0) return std::nullopt;
        c[static_cast<int>(i / 2)] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    return c;
}

std::vector<RichRun> RichText::Parse(std::string_view text) {
    std::vector<RichRun> runs;
    Style style;
    RichRun current = RunFor(style);
    auto flush = [&] {
        if (!current.text.empty()) runs.push_back(current);
        current.text.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i + 1);
            const std::size_t nextOpen = text.find('<', i + 1);
            // Another '<' before the '>' means that this one is plain text, so the "<" of "a < b"
            // survives even when a real tag follows it.
            if (close != std::string_view::npos && (nextOpen == std::string_view::npos || close < nextOpen)) {
                Style trial = style;
                if (auto tag = ParseTag(text.substr(i + 1, close - i - 1)); tag && Apply(*tag, trial)) {
                    style = trial;
                    RichRun next = RunFor(style);
                    // Bold opened inside bold changes nothing in the look, so the text goes on in
                    // the same run.
                    if (!SameStyle(next, current)) {
                        flush();
                        next.text = std::move(current.text);
                        current = std::move(next);
                    }
                    i = close + 1;
                    continue;
                }
            }
        }
        current.text += text[i++];
    }
    // Tags still open at the end keep their style for the last run. Empty input yields no runs.
    flush();
    return runs;
}

std::string RichText::StripTags(std::string_view text) {
    std::string out;
    for (const RichRun& run : Parse(text))
        out += run.text;
    return out;
}

} // namespace engine
