/*
 * Records matches with the real game program, plays the files back in new processes and compares
 * the outcome with the recording. The exact replays are checked through the exit code, the match
 * line kept in the file's header and the JSON row of the original run. The refusal tests share one
 * short recording, alter copies of it and expect a particular exit code and message. The last test
 * works on the replay folder directly, without starting the game.
 */
#include "app/Replay.h"
#include "app/ReplayRecorder.h"
#include "tests/e2e/RunnerOutput.h"
#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A missing folder gives an empty list. The sorting matters beyond tidiness:
// ExpectEveryReplayExact pairs files with report rows by index, so the names must sort in the
// order the matches were played.
std::vector<fs::path> Replays(const fs::path& dir) {
    std::vector<fs::path> files;
    if (fs::exists(dir))
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().extension() == ".ffreplay") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so the file is flushed and closed before the function returns and a
// game started next sees all of it.
void Write(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

/// The value of `key` in the replay's readable header.
std::string HeaderValue(const fs::path& replay, const std::string& key) {
    // Reading stops at the first empty line, which ends the header, so bytes of the recording
    // itself cannot match a key. For the key match, the line "match: abc" gives "abc"; a key that
    // is not there gives an empty string.
    std::istringstream in(Read(replay));
    for (std::string line; std::getline(in, line) && !line.empty();)
        if (line.rfind(key + ": ", 0) == 0) return line.substr(key.size() + 2);
    return {};
}

// Blank lines are dropped, so back() on the result is the last line that says something. It needs
// at least one such line.
std::vector<std::string> Lines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

/// Replays every file of `replays` headless and checks it against its recording: the replay exits 0
/// only when every character stood where it was recorded after every frame; its match line is the
/// recorded one; its JSON row tells the same match as the recorded run's row.
void ExpectEveryReplayExact(const std::vector<fs::path>& replays, const std::vector<nlohmann::json>& recorded,
                            const fs::path& work) {
    // The loop indexes both lists with the same i, so their sizes must agree first. A failed
    // ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(replays.size(), recorded.size());
    for (std::size_t i = 0; i < replays.size(); ++i) {
        SCOPED_TRACE(replays[i].filename().string());
        const fs::path row = work / ("replayed-" + std::to_string(i) + ".jsonl");
        const testsupport::GameRun run = testsupport::RunGame("--headless --replay '" + replays[i].string() +
                                                                  "' --report-json '" + row.string() + "'",
                                                              work / "data");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(Lines(run.output).back(), HeaderValue(replays[i], "match"));
        const std::vector<nlohmann::json> rows = e2e::JsonLines(row);
        ASSERT_EQ(rows.size(), 1u);
        // Coins and balance are in the rows too but are not compared. A field missing from a row
        // makes at() throw, which fails the test.
        for (const char* field : {"match", "level", "arena", "characters", "position", "result",
                                  "game_seconds", "deaths", "shields", "revives"})
            EXPECT_EQ(rows[0].at(field), recorded[i].at(field)) << field;
    }
}

} // namespace

TEST(Replay, TenAutoplayedHeadlessMatchesPlayAgainExactly) {
    testsupport::ScratchDirectory scratch{"floatfall-replay-headless"};
    const fs::path recorded = scratch.path() / "recorded.jsonl";
    const testsupport::GameRun run = testsupport::RunGame(
        "--headless --autoplay --matches 10 --seed 41 --record '" + (scratch.path() / "replays").string() +
            "' --report-json '" + recorded.string() + "'",
        scratch.path() / "data");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<fs::path> replays = Replays(scratch.path() / "replays");
    ASSERT_EQ(replays.size(), 10u);
    EXPECT_EQ(HeaderValue(replays[0], "played"), "headless");
    ExpectEveryReplayExact(replays, e2e::JsonLines(recorded), scratch.path());
}

TEST(Replay, WindowedMatchesWithRealTimeStepsPlayAgainExactly) {
    testsupport::ScratchDirectory scratch{"floatfall-replay-window"};
    const fs::path recorded = scratch.path() / "recorded.jsonl";
    // The autopilot touches the screen through the window's frames, whose steps follow the wall clock.
    const testsupport::GameRun run = testsupport::RunGame(
        "--autoplay --matches 3 --speed 8 --seed 7 --report-json '" + recorded.string() + "'",
        scratch.path() / "data", testsupport::Display::Offscreen);
    // Comes before the exit code check, so a machine without OpenGL skips the test instead of
    // failing it.
    if (testsupport::LacksOpenGl(run)) GTEST_SKIP() << "no OpenGL on this machine";
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // No --record is given here, so the files are looked for in the replays folder inside the data
    // folder.
    const std::vector<fs::path> replays = Replays(scratch.path() / "data" / "replays");
    ASSERT_EQ(replays.size(), 3u);
    EXPECT_EQ(HeaderValue(replays[0], "played"), "window");
    ExpectEveryReplayExact(replays, e2e::JsonLines(recorded), scratch.path());
}

// The recording is made once for the whole suite and kept as bytes in memory. Tests change their
// own copies, so they do not depend on the order they run in.
class ReplayRefusal : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch = new testsupport::ScratchDirectory{"floatfall-replay-refusal"};
        // The first 40 frames of a match: enough to check, quick to record.
        const testsupport::GameRun run =
            testsupport::RunGame("--headless --match --frames 40 --seed 3 --record '" +
                                     (scratch->path() / "replays").string() + "'",
                                 scratch->path() / "data");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::vector<fs::path> replays = Replays(scratch->path() / "replays");
        ASSERT_EQ(replays.size(), 1u);
        original = new std::string(Read(replays[0]));
    }
    static void TearDownTestSuite() {
        delete original;
        delete scratch;
    }
    /// Replays `bytes` (with more command-line words) and returns the run.
    static testsupport::GameRun Play(const std::string& name, const std::string& bytes,
                                     const std::string& more = "") {
        // The name should differ between calls within the suite, as a repeated one overwrites the
        // earlier file. The extra words are appended unquoted, so they may hold several options,
        // and a path among them needs its own quotes.
        const fs::path file = scratch->path() / name;
        Write(file, bytes);
        return testsupport::RunGame("--headless --replay '" + file.string() + "' " + more,
                                    scratch->path() / "data");
    }
    static inline testsupport::ScratchDirectory* scratch = nullptr;
    static inline std::string* original = nullptr;
};

// The control for the refusals below: it shows that the recording plays when nothing is changed.
// Its 40 frames end before the match does, hence the closing line.
TEST_F(ReplayRefusal, TheUntouchedRecordingPlaysBack) {
    const testsupport::GameRun run = Play("same.ffreplay", *original);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Lines(run.output).back(), "left before it was decided");
}

TEST_F(ReplayRefusal, WhatNoLongerFitsOrIsDamagedIsOneLineNeverACrash) {
    const fs::path content = scratch->path() / "content";
    fs::copy(FLOATFALL_CONTENT_DIR, content, fs::copy_options::recursive);
    // One more newline at the end changes the file's bytes but not the JSON it holds, so even a
    // harmless edit has to be noticed.
    std::ofstream(content / "resources" / "GameResource.json", std::ios::app) << "\n";

    std::string otherBuild = *original;
    // Adding 8 skips the line break and "build: ", which leaves the position at the first
    // character of the value. Everything up to the next line break is then replaced, however long
    // it was.
    const std::size_t build = otherBuild.find("\nbuild: ") + 8;
    otherBuild.replace(build, otherBuild.find('\n', build) - build, "0000000000ff");
    std::string flipped = *original;
    // Flips a single bit near the end and keeps the length, so the file cannot be told from a good
    // one by its size.
    flipped[flipped.size() - 10] ^= 0x10;
    std::string otherVersion = *original;
    // Replaces the first 18 characters, exactly the length of the new text, so the rest of the
    // file stays in place.
    otherVersion.replace(0, 18, "floatfall replay 9");

    struct Case {
        const char* name;
        std::string bytes;
        std::string more;
        int exitCode;
        const char* says;
    };
    // Exit code 2 stands for a recording that is readable but made for other content, another
    // build or another format; 1 stands for a file that is damaged or not a replay at all.
    const Case cases[] = {
        {"content.ffreplay", *original, "--content-dir '" + content.string() + "'", 2,
         "does not fit the content: changed: resources/GameResource.json"},
        {"build.ffreplay", otherBuild, "", 2, "does not fit this build: recorded by build 0000000000ff"},
        {"version.ffreplay", otherVersion, "", 2, "recorded in replay format 9"},
        {"cut.ffreplay", original->substr(0, original->size() / 2), "", 1, "cut off or damaged"},
        {"flipped.ffreplay", flipped, "", 1, "damaged"},
        {"text.ffreplay", "a shopping list\n", "", 1, "not a replay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testsupport::GameRun run = Play(c.name, c.bytes, c.more);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        const std::vector<std::string> lines = Lines(run.output);
        ASSERT_EQ(lines.size(), 1u) << run.output;
        EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
    }
}

TEST_F(ReplayRefusal, ACharacterStandingElsewhereIsCaughtAtItsFrame) {
    floatfall::Replay replay;
    ASSERT_EQ(floatfall::Replay::Decode(*original, replay).status, floatfall::Replay::Loaded::Status::Ok);
    // Makes sure that index 30 exists before it is changed.
    ASSERT_GT(replay.frames.size(), 30u);
    // As if a character had stood a hair elsewhere in frame 30 of the recording.
    replay.frames[30].positions ^= 1u;
    // Encoding the changed replay anew, rather than altering bytes in the file, gives a recording
    // that reads well and disagrees with the game in one frame only. The message uses the same
    // count as the index, from 0.
    const testsupport::GameRun run = Play("moved.ffreplay", replay.Encode());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("from frame 30 of"), std::string::npos) << run.output;
}

TEST(ReplayFolder, KeepsTheNewestTwenty) {
    testsupport::ScratchDirectory scratch{"floatfall-replay-keep"};
    // The time stamps run from 120011 to 120033. Keeping 20 of 23 drops the first three, so the
    // oldest one left is number 4 with 120014.
    for (int i = 1; i <= 23; ++i)
        Write(scratch.path() /
                  floatfall::ReplayRecorder::FileName("20270101-1200" + std::to_string(10 + i), i),
              "x");
    // Not a replay, so it must neither count towards the twenty nor be removed.
    Write(scratch.path() / "notes.txt", "kept");
    floatfall::KeepNewestReplays(scratch.path().string(), 20);
    const std::vector<fs::path> left = Replays(scratch.path());
    ASSERT_EQ(left.size(), 20u);
    EXPECT_EQ(left.front().filename(), floatfall::ReplayRecorder::FileName("20270101-120014", 4));
    EXPECT_TRUE(fs::exists(scratch.path() / "notes.txt"));
}
