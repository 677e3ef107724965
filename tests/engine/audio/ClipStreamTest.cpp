/*
 * Checks the stream that OpenClipAsWav puts over a clip: byte for byte it must read like the file
 * EncodeWav builds from the same samples. CountingClip makes the samples, EncodeWav gives the
 * expected bytes, and ReadAll drains a stream for comparison. Seeks, short reads and writes are
 * checked through SDL's own return values.
 */
#include "engine/audio/ClipStream.h"
#include "engine/audio/WavFile.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

using namespace engine;

namespace {

// The count covers all channels together: CountingClip(64, 2) holds 64 values, 32 for each
// channel.
AudioClipPtr CountingClip(std::size_t samples, int channels) {
    std::vector<std::int16_t> values(samples);
    // Every byte differs from its neighbours and the high bytes are set, so a swapped or shifted
    // byte shows.
    std::iota(values.begin(), values.end(), std::int16_t(-12345));
    return AudioClip::Create("counting", std::move(values), channels, 22050);
}

std::vector<std::uint8_t> ReadAll(SDL_RWops* rw, std::size_t piece) {
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> buffer(piece);
    // With an object size of 1, SDL_RWread returns a number of bytes, so a short last piece is
    // kept in full. A return of 0 ends the loop.
    for (std::size_t n; (n = SDL_RWread(rw, buffer.data(), 1, piece)) > 0;)
        out.insert(out.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
    return out;
}

} // namespace

TEST(ClipStreamTest, ReadsAsTheClipsWavFileInPiecesOfAnySize) {
    const AudioClipPtr clip = CountingClip(1001, 1);
    const std::vector<std::uint8_t> file = EncodeWav(clip->samples(), clip->channels(), clip->frequency());
    // 7 and 13 bytes cut through the header and through samples; 4096 reads it in one go.
    for (std::size_t piece : {std::size_t(7), std::size_t(13), std::size_t(4096)}) {
        // ReadAll leaves a stream at its end, so each piece size needs a fresh one.
        SDL_RWops* rw = OpenClipAsWav(clip);
        ASSERT_NE(rw, nullptr);
        EXPECT_EQ(SDL_RWsize(rw), static_cast<Sint64>(file.size()));
        EXPECT_EQ(ReadAll(rw, piece), file) << "in pieces of " << piece;
        SDL_RWclose(rw);
    }
}

TEST(ClipStreamTest, SeeksLikeAFileAndRefusesToWrite) {
    const AudioClipPtr clip = CountingClip(64, 2);
    const std::vector<std::uint8_t> file = EncodeWav(clip->samples(), clip->channels(), clip->frequency());
    SDL_RWops* rw = OpenClipAsWav(clip);
    ASSERT_NE(rw, nullptr);
    // An odd offset makes the read start at the second byte of a 16-bit pair.
    EXPECT_EQ(SDL_RWseek(rw, 41, RW_SEEK_SET), 41);
    std::uint8_t bytes[5] = {};
    ASSERT_EQ(SDL_RWread(rw, bytes, 1, 5), 5u);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + 5),
              std::vector<std::uint8_t>(file.begin() + 41, file.begin() + 46));
    EXPECT_EQ(SDL_RWseek(rw, -2, RW_SEEK_END), static_cast<Sint64>(file.size()) - 2);
    EXPECT_EQ(SDL_RWread(rw, bytes, 1, 5), 2u) << "a read stops at the end";
    EXPECT_EQ(SDL_RWtell(rw), static_cast<Sint64>(file.size()));
    // SDL reports a failed seek as a negative result and a refused write as 0 objects written.
    EXPECT_LT(SDL_RWseek(rw, -1, RW_SEEK_SET), 0);
    EXPECT_EQ(SDL_RWwrite(rw, bytes, 1, 1), 0u);
    SDL_RWclose(rw);
}
