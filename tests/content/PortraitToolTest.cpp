/*
 * Starts the portrait tool as a separate process and judges it by its exit code, its output and
 * the files it leaves. The fixture gives the test process its own temporary folder, which holds
 * the outputs and, for the failure cases, a made-up content folder. One test renders the real
 * content twice and compares the pictures and the merged manifest; the other feeds broken game
 * data and expects no output at all. Both are skipped where the tool is not built.
 */
#include "engine/core/Application.h"
#include "tests/support/EngineTest.h"
#include "tests/support/GameProcess.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

/// Runs the portrait tool of this build (beside the test in the build tree) into temporary folders.
class PortraitTool : public testsupport::EngineTest {
protected:
    // The process id keeps simultaneous test processes apart, and clearing the folder first
    // removes leftovers of an earlier process that had the same id.
    void SetUp() override {
        EngineTest::SetUp();
        tool_ = testsupport::BuildOutput("tools/portraits/floatfall_portraits");
        dir_ = fs::temp_directory_path() / ("floatfall-portraits-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        fs::remove_all(dir_);
        EngineTest::TearDown();
    }

    // The arguments are one string, so callers put paths in single quotes to keep spaces inside
    // them.
    testsupport::GameRun Run(const std::string& arguments) const {
        return testsupport::RunProgram(tool_, arguments, testsupport::Display::Offscreen);
    }

    // Stream buffer iterators skip no whitespace, so the content arrives unchanged. A file that
    // cannot be opened gives an empty string, which then differs from any real picture.
    static std::string Bytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path tool_;
    fs::path dir_;
};

} // namespace

TEST_F(PortraitTool, RendersSquarePortraitsTheSameEveryRunAndKeepsOtherManifestEntries) {
    if (!fs::exists(tool_)) GTEST_SKIP() << "floatfall_portraits is not built";
    // A manifest that already lists another picture and a stand-in for the first portrait.
    for (const char* out : {"a", "b"}) {
        fs::create_directories(dir_ / out);
        // The temporary stream closes at the end of the statement, so the manifest is complete on
        // disk before the tool starts. Both folders get the same text, which leaves the tool as
        // the only source of differences.
        std::ofstream(dir_ / out / "manifest.json")
            << R"({"generator": "g", "sprites": {"sprites/coin": {"width": 128, "height": 128,
               "border": [0, 0, 0, 0], "placeholder": false, "description": "gold coin"},
               "sprites/portraits/character_01": {"width": 256, "height": 256,
               "border": [0, 0, 0, 0], "placeholder": true, "description": "stand-in"}}})";
    }

    const std::string common =
        "--content-dir '" + engine::Application::contentDirectory() + "' --size 64 --frames 4";
    const testsupport::GameRun first = Run(common + " --out '" + (dir_ / "a").string() + "'");
    // Tested before the exit code, because a machine without a context would otherwise show up as
    // a failure of the tool. The second run needs no such test after the first has succeeded.
    if (testsupport::LacksOpenGl(first))
        GTEST_SKIP() << "no OpenGL context on this machine:\n" << first.output;
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const testsupport::GameRun second = Run(common + " --out '" + (dir_ / "b").string() + "'");
    ASSERT_EQ(second.exitCode, 0) << second.output;

    // The first portrait is a 64-pixel square with the backdrop at the corner and the body in the middle.
    testsupport::Picture picture;
    ASSERT_TRUE(testsupport::LoadPicture(dir_ / "a" / "portraits" / "character_01.png", picture));
    EXPECT_EQ(picture.width, 64);
    EXPECT_EQ(picture.height, 64);
    const testsupport::Rgb corner = picture.At(0, 0);
    const testsupport::Rgb middle = picture.At(32, 32);
    // Tuples supply the comparison of all three channels; differing in one is enough.
    EXPECT_NE(std::tuple(corner.r, corner.g, corner.b), std::tuple(middle.r, middle.g, middle.b));

    // Every portrait comes out byte for byte the same in both runs.
    int portraits = 0;
    for (const fs::directory_entry& file : fs::directory_iterator(dir_ / "a" / "portraits")) {
        SCOPED_TRACE(file.path().filename().string());
        EXPECT_EQ(Bytes(file.path()), Bytes(dir_ / "b" / "portraits" / file.path().filename()));
        ++portraits;
    }
    // The same lower bound as the 8 normal and 3 elite characters that the shipped content test
    // asks for.
    EXPECT_GE(portraits, 11);

    // The manifest keeps the other picture and lists every portrait as rendered, the stand-in replaced.
    std::ifstream in(dir_ / "a" / "manifest.json");
    const nlohmann::json manifest = nlohmann::json::parse(in);
    EXPECT_EQ(manifest.at("generator"), "g");
    EXPECT_EQ(manifest.at("sprites").at("sprites/coin").at("description"), "gold coin");
    int rendered = 0;
    for (const auto& [path, entry] : manifest.at("sprites").items()) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. It passes over the coin, which has no "rendered" key and would make at() throw
        // below.
        if (path.rfind("sprites/portraits/", 0) != 0) continue;
        EXPECT_FALSE(entry.at("placeholder").get<bool>()) << path;
        EXPECT_TRUE(entry.at("rendered").get<bool>()) << path;
        EXPECT_EQ(entry.at("width"), 64) << path;
        ++rendered;
    }
    // Ties the manifest to the folder: as many portrait entries as picture files.
    EXPECT_EQ(rendered, portraits);
}

// There is no skip for a missing OpenGL context here, so the tool has to reject the data before it
// needs one.
TEST_F(PortraitTool, BrokenGameDataFailsBeforeAnyPicture) {
    if (!fs::exists(tool_)) GTEST_SKIP() << "floatfall_portraits is not built";
    struct Case {
        const char* what;
        const char* gameResource;
    };
    // The second member is the whole text of GameResource.json for that case.
    const Case cases[] = {
        {"not JSON", "{ nope"},
        {"no character list", R"({"names": []})"},
        {"an icon outside the sprites", R"({"characterDatas": [{"name": "Bean", "icon": "../../etc/x",
            "model": {"prefab": "Prefabs/Characters/Bean/Bean"}}]})"},
        {"an icon that is not a text", R"({"characterDatas": [{"name": "Bean", "icon": 5,
            "model": {"prefab": "Prefabs/Characters/Bean/Bean"}}]})"},
        {"no model", R"({"characterDatas": [{"name": "Bean", "icon": "sprites/portraits/character_01"}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(dir_ / "content" / "resources");
        // Each case overwrites the file of the one before. The output folder is never created by
        // the test, so finding it would mean the tool got too far.
        std::ofstream(dir_ / "content" / "resources" / "GameResource.json") << c.gameResource;
        const testsupport::GameRun run = Run("--content-dir '" + (dir_ / "content").string() + "' --out '" +
                                             (dir_ / "out").string() + "'");
        // Exactly 1, so a crash with another code does not pass as a proper refusal.
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find("GameResource.json"), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(dir_ / "out")) << run.output;
    }
}
