#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

/// A byte stream that ended early or holds a value that cannot be (a length past the end, an
/// over-long number): the data is damaged.
class ByteStreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Appends compact little-endian values: unsigned numbers as base-128 varints (small ones take one
/// byte), signed ones zig-zagged first, floats by their exact bits, text with its length in front.
class ByteWriter {
public:
    void U8(std::uint8_t value) { bytes_.push_back(static_cast<char>(value)); }
    void Varint(std::uint64_t value);
    void SignedVarint(std::int64_t value);
    void F32(float value);
    void F64(double value);
    void Text(std::string_view text);
    void Bool(bool value) { U8(value ? 1 : 0); }

    const std::string& bytes() const { return bytes_; }
    std::string Take() { return std::move(bytes_); }
    std::size_t size() const { return bytes_.size(); }
    void Clear() { bytes_.clear(); }

private:
    std::string bytes_;
};

/// Reads what ByteWriter wrote; every read checks the bounds and throws ByteStreamError rather than
/// read past the end, so damaged data is an error and never a crash.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

    std::uint8_t U8();
    std::uint64_t Varint();
    std::int64_t SignedVarint();
    /// A varint that must be at most `limit` (counts and lengths, so a damaged one cannot ask for
    /// gigabytes).
    std::uint64_t Count(std::uint64_t limit);
    float F32();
    double F64();
    std::string Text();
    bool Bool();

    bool atEnd() const { return position_ == bytes_.size(); }
    std::size_t position() const { return position_; }

private:
    void Need(std::size_t n) const;
    std::string_view bytes_;
    std::size_t position_ = 0;
};

} // namespace engine
