/*
 * Holds the sound files in the content folder to the rules the game's audio relies on: format,
 * loudness, clean endings and total size. ShippedSounds lists the files from disk, and the tests
 * load each one by name through AudioClip::Load, so a newly added file is checked without touching
 * this code. BitsPerSample reads the file itself, because the loaded clip is not asked for its
 * sample width.
 */
#include "engine/audio/AudioClip.h"
#include "tests/support/EngineTest.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

std::vector<std::filesystem::path> ShippedSounds() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(FLOATFALL_CONTENT_DIR) / "sounds"))
        if (entry.path().extension() == ".wav") files.push_back(entry.path());
    // Directory iteration has no fixed order; sorting makes failures come out in the same order on
    // each run.
    std::sort(files.begin(), files.end());
    return files;
}

/// Bits per sample as the file's format chunk states it (our files keep it at byte 34).
int BitsPerSample(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Zeroed so that a file that is missing or too short yields 0 bits and fails the check for 16.
    unsigned char header[36] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // The value is stored low byte first: bytes 0x10 0x00 give 16 | 0 << 8 = 16.
    return header[34] | header[35] << 8;
}

class ContentSoundsTest : public testsupport::EngineTest {};

} // namespace

TEST_F(ContentSoundsTest, EveryShippedClipIsARealSoundInTheGamesFormat) {
    const auto files = ShippedSounds();
    // Without this an empty folder would pass, as the loop would check nothing.
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        const std::string name = "sounds/" + file.stem().string();
        const LoadResult<AudioClipPtr> loaded = AudioClip::Load(name);
        ASSERT_TRUE(loaded.value) << loaded.ErrorText();
        const AudioClip& clip = *loaded.value;
        EXPECT_EQ(clip.channels(), 1) << name;
        EXPECT_TRUE(clip.frequency() == 22050 || clip.frequency() == 44100) << name;
        EXPECT_EQ(BitsPerSample(file), 16) << name;
        EXPECT_GT(clip.length(), 0.02f) << name;
        EXPECT_GT(clip.peak(), 0.25f) << name << " is (nearly) silent";
        // -6 dBFS at most: effects overlap in a match and the device's resampler overshoots.
        EXPECT_LE(clip.peak(), 0.5f) << name << " leaves no headroom for mixing";
    }
}

TEST_F(ContentSoundsTest, TheBackgroundTuneLoopsSeamlessly) {
    const LoadResult<AudioClipPtr> loaded = AudioClip::Load("sounds/backgroundMusic");
    ASSERT_TRUE(loaded.value) << loaded.ErrorText();
    const auto samples = loaded.value->samples();
    EXPECT_GE(loaded.value->length(), 20.f);
    EXPECT_LE(loaded.value->length(), 40.f);
    // The jump from the last sample back to the first is no bigger than the tune's usual step.
    double meanStep = 0.0;
    // Averages the absolute steps between neighbours. Samples 0, 10, 4 have steps 10 and 6, so the
    // mean is 8 and a jump of up to 16 back to the start is accepted.
    for (std::size_t i = 1; i < samples.size(); ++i)
        meanStep += std::abs(samples[i] - samples[i - 1]);
    meanStep /= static_cast<double>(samples.size() - 1);
    EXPECT_LE(std::abs(samples.front() - samples.back()), 2.0 * meanStep);
}

TEST_F(ContentSoundsTest, EffectsEndInSilence) {
    // A clip that stops on a loud sample clicks.
    for (const auto& file : ShippedSounds()) {
        // The tune loops, so its last sample is followed by its first and need not be quiet.
        if (file.stem() == "backgroundMusic") continue;
        const LoadResult<AudioClipPtr> loaded = AudioClip::Load("sounds/" + file.stem().string());
        ASSERT_TRUE(loaded.value) << loaded.ErrorText();
        EXPECT_LT(std::abs(loaded.value->samples().back()), 100) << file.stem();
    }
}

TEST_F(ContentSoundsTest, TheSoundFolderStaysSmall) {
    std::uintmax_t bytes = 0;
    for (const auto& file : ShippedSounds())
        bytes += std::filesystem::file_size(file);
    // At 22050 Hz, 16-bit mono takes 44100 bytes a second, so 4 MiB is about 95 seconds of sound.
    EXPECT_LT(bytes, 4u * 1024 * 1024);
}
