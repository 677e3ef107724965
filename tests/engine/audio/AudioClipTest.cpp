/*
 * Checks how audio clips come into being: loaded from WAV files by content path, decoded from
 * bytes, created from samples, or named by a content field. Each fixture test gets a temporary
 * folder that serves as the content directory, writes the files it needs there, and loads them by
 * paths relative to it. Failures are expected as an empty clip together with a readable reason, so
 * the tests look at both.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Application.h"
#include "engine/core/Reflection.h"
#include "tests/support/EngineTest.h"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace engine;
using ::testing::HasSubstr;

namespace {

/// A content folder of its own with a "sounds" folder in it.
class AudioClipTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name together keep tests that run at the same time in separate
        // processes out of each other's folders.
        dir = std::filesystem::temp_directory_path() /
              ("floatfall-clips-" + std::to_string(::getpid()) + "-" + test->name());
        std::filesystem::create_directories(dir / "sounds");
        // The content directory is application-wide state; AudioClip::Load resolves its paths
        // against it, so it must be set before a test loads anything.
        Application::SetContentDirectory(dir.string());
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        EngineTest::TearDown();
    }
    void WriteBytes(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
        // The stream is a temporary, so the file is flushed and closed when this statement ends
        // and can be loaded right after.
        std::ofstream(dir / relative, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::path dir;
};

/// Reads one field value the way the content loader does, collecting the errors.
struct TestReader final : FieldReader {
    // Stays empty unless a test sets it; a clip path in a field is looked up under this folder.
    std::string content;
    std::vector<std::string> errors;
    void Error(const std::string& problem) override { errors.push_back(problem); }
    // The path is not tracked, so the collected errors are the bare problem texts.
    void Push(std::string) override {}
    void Pop() override {}
    Object* ResolveReference(const nlohmann::json&) override { return nullptr; }
    const std::string& contentDirectory() const override { return content; }
};

std::vector<std::int16_t> Ramp(std::size_t count) {
    std::vector<std::int16_t> samples(count);
    // A sawtooth from -10000 to 9900 in steps of 100 that starts again every 200 samples. The
    // values vary, so shifted or swapped samples would show in a comparison.
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = static_cast<std::int16_t>(static_cast<int>(i % 200) * 100 - 10000);
    return samples;
}

} // namespace

TEST_F(AudioClipTest, LoadsAWavFileByItsContentPath) {
    // 11025 samples at 22050 a second make the half second checked below.
    const auto samples = Ramp(11025);
    ASSERT_TRUE(WriteWavFile((dir / "sounds/click.wav").string(), samples, 1, 22050));

    const LoadResult<AudioClipPtr> loaded = AudioClip::Load("sounds/click");
    ASSERT_TRUE(loaded.value) << loaded.ErrorText();
    const AudioClip& clip = *loaded.value;
    EXPECT_EQ(clip.name(), "sounds/click");
    EXPECT_EQ(clip.channels(), 1);
    EXPECT_EQ(clip.frequency(), 22050);
    EXPECT_EQ(clip.frameCount(), 11025u);
    EXPECT_FLOAT_EQ(clip.length(), 0.5f);
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), clip.samples().begin()));
    // The peak is the largest magnitude, here from the negative end of the ramp: 10000 of 32768,
    // about 0.305.
    EXPECT_FLOAT_EQ(clip.peak(), 10000.f / 32768.f);

    // The extension is optional, and a second load shares the first clip.
    EXPECT_EQ(AudioClip::Load("sounds/click.wav").value, loaded.value);
}

TEST_F(AudioClipTest, StereoKeepsItsChannels) {
    // The 2000 samples are shared by two channels, which leaves 1000 frames.
    ASSERT_TRUE(WriteWavFile((dir / "sounds/wide.wav").string(), Ramp(2000), 2, 44100));
    const LoadResult<AudioClipPtr> loaded = AudioClip::Load("sounds/wide");
    ASSERT_TRUE(loaded.value) << loaded.ErrorText();
    EXPECT_EQ(loaded.value->channels(), 2);
    EXPECT_EQ(loaded.value->frameCount(), 1000u);
}

TEST_F(AudioClipTest, BadFilesAndPathsAreRefusedWithTheReason) {
    WriteBytes("sounds/text.wav", {'h', 'e', 'l', 'l', 'o'});
    std::vector<std::uint8_t> cut = EncodeWav(Ramp(1000), 1, 22050);
    // The RIFF header takes 12 bytes and the chunk header 8, so only 10 of the 16 format bytes
    // remain.
    cut.resize(30); // the format chunk ends half-way
    WriteBytes("sounds/cut.wav", cut);

    struct Case {
        std::string path;
        std::string problem;
    };
    // The first three paths are well formed and fail at the file itself. The last three are
    // refused for their form: empty, absolute, or climbing out of the content folder through "..".
    const Case cases[] = {
        {"sounds/missing", "cannot open"},
        {"sounds/text", "not a readable WAV file"},
        {"sounds/cut", "not a readable WAV file"},
        {"", "is not a path inside the content folder"},
        {"/etc/passwd", "is not a path inside the content folder"},
        {"sounds/../../secret", "is not a path inside the content folder"},
    };
    for (const Case& c : cases) {
        const LoadResult<AudioClipPtr> loaded = AudioClip::Load(c.path);
        EXPECT_FALSE(loaded.value) << c.path;
        EXPECT_THAT(loaded.ErrorText(), HasSubstr(c.problem)) << c.path;
    }
    // The message names the full file path with the extension added, not just the content path
    // that was asked for.
    EXPECT_THAT(AudioClip::Load("sounds/missing").ErrorText(),
                HasSubstr((dir / "sounds/missing.wav").string()));
    const LoadResult<AudioClipPtr> missing = AudioClip::Load("sounds/missing");
    // One failed load gives one problem, and the size is asserted before the element is read.
    ASSERT_EQ(missing.problems.size(), 1u);
    EXPECT_EQ(missing.problems[0].file, (dir / "sounds/missing.wav").string());
}

TEST_F(AudioClipTest, DataShorterThanItsHeaderSaysIsNeverReadPastItsEnd) {
    std::vector<std::uint8_t> bytes = EncodeWav(Ramp(4000), 1, 22050);
    bytes.resize(44 + 1000); // the data chunk promises 8000 bytes and holds 1000
    const LoadResult<AudioClipPtr> loaded = AudioClip::Decode("sounds/short", bytes);
    // Either outcome passes: the decoder may refuse the clip or keep what is there. If it keeps
    // it, 1000 bytes of 16-bit mono are at most 500 frames.
    if (loaded.value) {
        EXPECT_LE(loaded.value->frameCount(), 500u);
    }
}

TEST_F(AudioClipTest, ContentNamesAClipByItsPath) {
    ASSERT_TRUE(WriteWavFile((dir / "sounds/jump.wav").string(), Ramp(100), 1, 22050));
    TestReader reader;
    reader.content = dir.string();

    AudioClipPtr clip;
    // The string is taken as a path under the reader's content folder, and writing the clip gives
    // the same string back.
    FieldTraits<AudioClipPtr>::Read("sounds/jump", clip, reader);
    ASSERT_TRUE(clip);
    EXPECT_TRUE(reader.errors.empty());
    struct NoWriter final : FieldWriter {
        nlohmann::json WriteReference(const Object*) override { return nullptr; }
    } writer;
    EXPECT_EQ(FieldTraits<AudioClipPtr>::Write(clip, writer), "sounds/jump");

    // The clip is set from the read above, so this shows that null clears a field and is no error.
    FieldTraits<AudioClipPtr>::Read(nullptr, clip, reader);
    EXPECT_FALSE(clip) << "null is no clip";
    EXPECT_TRUE(FieldTraits<AudioClipPtr>::Write(clip, writer).is_null());

    FieldTraits<AudioClipPtr>::Read(12, clip, reader);
    FieldTraits<AudioClipPtr>::Read("sounds/nothing", clip, reader);
    // Both bad values are reported, in the order read: a number is the wrong type, and a path
    // without a file names that path.
    ASSERT_EQ(reader.errors.size(), 2u);
    EXPECT_THAT(reader.errors[0], HasSubstr("expected a content path"));
    EXPECT_THAT(reader.errors[1], HasSubstr("sounds/nothing"));
}

TEST_F(AudioClipTest, CreatedClipsKnowTheirLength) {
    // 3000 samples on two channels are 1500 frames, which at 1000 a second last 1.5 s. The samples
    // are all zero, hence the peak of 0.
    const AudioClipPtr clip = AudioClip::Create("beep", std::vector<std::int16_t>(3000), 2, 1000);
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length(), 1.5f);
    EXPECT_FLOAT_EQ(clip->peak(), 0.f);
    EXPECT_FALSE(AudioClip::Create("bad", {}, 3, 1000)) << "only mono and stereo";
    // A frequency of 0 would leave the clip without a defined length.
    EXPECT_FALSE(AudioClip::Create("bad", {}, 1, 0));
}
