/*
 * Encodes values into a growing string and decodes them from a view. The bytes carry no type
 * marks, so reads must follow the order and kinds of the writes. Each read passes through Need,
 * directly or by way of U8, before touching the bytes, and moves position_ past what it took.
 */
#include "engine/core/ByteStream.h"

#include <bit>
#include <cstring>

namespace engine {

void ByteWriter::Varint(std::uint64_t value) {
    // Seven bits at a time, lowest first, with the top bit set while more follow: 300 becomes 0xAC
    // 0x02.
    while (value >= 0x80) {
        U8(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    U8(static_cast<std::uint8_t>(value));
}

void ByteWriter::SignedVarint(std::int64_t value) {
    // The signed shift gives all ones for a negative value, so 0, -1, 1, -2 become 0, 1, 2, 3.
    Varint((static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63));
}

void ByteWriter::F32(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        U8(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void ByteWriter::F64(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i)
        U8(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void ByteWriter::Text(std::string_view text) {
    Varint(text.size());
    bytes_.append(text);
}

void ByteReader::Need(std::size_t n) const {
    // Subtracting avoids the overflow that position_ + n could hit with a huge n.
    if (bytes_.size() - position_ < n) throw ByteStreamError("the data ends early");
}

std::uint8_t ByteReader::U8() {
    Need(1);
    return static_cast<std::uint8_t>(bytes_[position_++]);
}

std::uint64_t ByteReader::Varint() {
    std::uint64_t value = 0;
    // At most ten bytes; a tenth with its top bit still set ends in the throw.
    for (int shift = 0; shift < 64; shift += 7) {
        const std::uint8_t byte = U8();
        value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
        if (!(byte & 0x80)) return value;
    }
    throw ByteStreamError("a number runs on past 64 bits");
}

std::int64_t ByteReader::SignedVarint() {
    const std::uint64_t raw = Varint();
    // The right side is zero for even raw and all ones for odd: 3 gives 1 with every bit flipped,
    // -2.
    return static_cast<std::int64_t>((raw >> 1) ^ (~(raw & 1) + 1));
}

std::uint64_t ByteReader::Count(std::uint64_t limit) {
    const std::uint64_t value = Varint();
    if (value > limit) throw ByteStreamError("a count of " + std::to_string(value) + " is past its limit");
    return value;
}

float ByteReader::F32() {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<std::uint32_t>(U8()) << (8 * i);
    return std::bit_cast<float>(bits);
}

double ByteReader::F64() {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= static_cast<std::uint64_t>(U8()) << (8 * i);
    return std::bit_cast<double>(bits);
}

std::string ByteReader::Text() {
    const std::uint64_t n = Varint();
    // Checked before the copy, so a damaged length throws instead of yielding a shortened text.
    Need(n);
    std::string text(bytes_.substr(position_, n));
    position_ += n;
    return text;
}

bool ByteReader::Bool() {
    const std::uint8_t b = U8();
    if (b > 1) throw ByteStreamError("a flag holds " + std::to_string(b));
    return b == 1;
}

} // namespace engine
