#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::utf8 {

/// U+FFFD, what every malformed sequence decodes to.
inline constexpr char32_t Replacement = 0xFFFD;

/// Decodes the code point at `pos` and advances `pos` past it. Malformed input (bad lead or
/// continuation bytes, overlong forms, surrogates, values past U+10FFFF, a cut-off tail) gives
/// Replacement and skips exactly one byte, so decoding always makes progress.
char32_t Next(std::string_view text, std::size_t& pos);
void Append(std::string& out, char32_t codePoint);
std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view codePoints);
/// Number of code points (malformed bytes count one each).
std::size_t Length(std::string_view text);
/// `text` with every malformed sequence replaced by U+FFFD.
std::string Sanitize(std::string_view text);

/// C0 and C1 control characters and DEL.
bool IsControl(char32_t c);
/// Characters that reorder the text around them (embeddings, overrides, isolates): in a player
/// name they could make other text on the same line read backwards.
bool IsBidiControl(char32_t c);

} // namespace engine::utf8
