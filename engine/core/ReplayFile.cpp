/*
 * Packs a replay into one byte string and reads it back. Encode writes the version line, the
 * header lines, a blank line, then the body's unpacked length and CRC-32 ahead of the zlib stream.
 * Decode walks the same layout from front to back and returns at the first thing that does not
 * fit, so each step may rely on the checks before it. The body reaches the caller only after its
 * checksum matches.
 */
#include "engine/core/ReplayFile.h"

#include <zlib.h>

#include <charconv>
#include <cstdint>

namespace engine {

namespace {

// Writes the lowest byte first whatever the host's byte order: 0x01020304 goes out as 04 03 02 01.
void PutU32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>(value >> (8 * i)));
}

std::uint32_t GetU32(std::string_view in) {
    std::uint32_t value = 0;
    // Needs at least four bytes in `in`. Going through unsigned char keeps a byte of 0x80 or more
    // from being sign-extended over the higher bits.
    for (int i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[static_cast<std::size_t>(i)]))
                 << (8 * i);
    return value;
}

std::uint32_t Checksum(std::string_view bytes) {
    return static_cast<std::uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

ReplayFile::Decoded Fail(ReplayFile::Decoded::Status status, std::string error) {
    ReplayFile::Decoded d;
    d.status = status;
    d.error = std::move(error);
    return d;
}

} // namespace

// The first match wins, which matters because Decode keeps repeated keys.
std::string ReplayFile::Header(std::string_view key) const {
    for (const auto& [k, v] : header)
        if (k == key) return v;
    return {};
}

void ReplayFile::SetHeader(std::string_view key, std::string_view value) {
    std::string line(value);
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    // A known key keeps its place in the list, and so its line in the encoded header; a new one
    // goes last.
    for (auto& [k, v] : header)
        if (k == key) {
            v = std::move(line);
            return;
        }
    header.emplace_back(std::string(key), std::move(line));
}

std::string ReplayFile::Encode() const {
    std::string out = std::string(Magic) + " " + std::to_string(Version) + "\n";
    for (const auto& [k, v] : header)
        out += k + ": " + v + "\n";
    out += "\n";
    // compressBound gives the worst case, so incompressible data fits too. packedSize goes in as
    // the capacity and comes back as the length used, to which the buffer is then cut.
    uLongf packedSize = compressBound(static_cast<uLong>(body.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
              reinterpret_cast<const Bytef*>(body.data()), static_cast<uLong>(body.size()),
              Z_BEST_COMPRESSION);
    packed.resize(packedSize);
    PutU32(out, static_cast<std::uint32_t>(body.size()));
    PutU32(out, Checksum(body));
    out += packed;
    return out;
}

ReplayFile::Decoded ReplayFile::Decode(std::string_view bytes, ReplayFile& out) {
    using Status = Decoded::Status;
    // Clears what an earlier use left behind, so `bytes` must not point into `out`. After a later
    // failure `out` may hold the header lines read so far, but its body is empty.
    out = ReplayFile{};
    const std::size_t firstEnd = bytes.find('\n');
    if (firstEnd == std::string_view::npos || bytes.substr(0, Magic.size()) != Magic ||
        bytes.size() < Magic.size() + 2 || bytes[Magic.size()] != ' ')
        return Fail(Status::Damaged, "not a replay (it does not begin with \"floatfall replay\")");
    // The matched prefix and space hold no line break, so firstEnd is at least 17 and the length
    // cannot wrap. For "floatfall replay 1" firstEnd is 18, leaving one character.
    const std::string_view versionText = bytes.substr(Magic.size() + 1, firstEnd - Magic.size() - 1);
    int version = 0;
    const auto [end, err] =
        std::from_chars(versionText.data(), versionText.data() + versionText.size(), version);
    // The number must fill the rest of the line: "1a", an empty text and a trailing carriage
    // return are all refused.
    if (err != std::errc() || end != versionText.data() + versionText.size())
        return Fail(Status::Damaged, "the replay's version is not a number");
    if (version != Version)
        return Fail(Status::OtherVersion, "recorded in replay format " + std::to_string(version) +
                                              ", this build reads format " + std::to_string(Version));

    std::size_t at = firstEnd + 1;
    while (true) {
        const std::size_t lineEnd = bytes.find('\n', at);
        if (lineEnd == std::string_view::npos) return Fail(Status::Damaged, "the replay's header is cut off");
        const std::string_view line = bytes.substr(at, lineEnd - at);
        at = lineEnd + 1;
        if (line.empty()) break;
        // Splits at the first ": " only, so "a: b: c" gives the key "a" and the value "b: c".
        const std::size_t colon = line.find(": ");
        if (colon == std::string_view::npos || colon == 0)
            return Fail(Status::Damaged, "a header line of the replay is not \"key: value\"");
        out.header.emplace_back(std::string(line.substr(0, colon)), std::string(line.substr(colon + 2)));
    }

    // `at` is at most bytes.size() here, so the subtraction cannot wrap.
    if (bytes.size() - at < 8) return Fail(Status::Damaged, "the replay ends before its recording");
    const std::uint32_t size = GetU32(bytes.substr(at, 4));
    const std::uint32_t checksum = GetU32(bytes.substr(at + 4, 4));
    at += 8;
    const std::string_view packed = bytes.substr(at);
    // Deflate shrinks by at most about 1:1032, so a larger claim is damage, not a recording.
    if (size > LargestBody || size / 1032 > packed.size())
        return Fail(Status::Damaged, "the replay's recording claims an impossible size");
    std::string body(size, '\0');
    uLongf unpacked = size;
    const int result =
        uncompress(reinterpret_cast<Bytef*>(body.data()), &unpacked,
                   reinterpret_cast<const Bytef*>(packed.data()), static_cast<uLong>(packed.size()));
    // A stream that unpacks to less than the claimed size still returns Z_OK; only the length
    // comparison catches it.
    if (result != Z_OK || unpacked != size)
        return Fail(Status::Damaged, "the replay's recording is cut off or damaged");
    if (Checksum(body) != checksum) return Fail(Status::Damaged, "the replay's recording fails its checksum");
    out.body = std::move(body);
    return {};
}

} // namespace engine
