/*
 * Runs the built game as a separate process in its content-checking mode, each time over a copy of
 * the real content with one thing broken. A table pairs each breakage with the text the check has
 * to print; the loop makes a new copy, applies the breakage, and expects exit code 1 and that
 * text. Starting from a new copy keeps one case's damage out of the next.
 */
#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Creates the file or replaces its whole content. The temporary stream closes at the end of the
// statement, so the text is on file before the game is started.
void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Changes the first occurrence only. A missing search text is a test failure, so a case cannot
// silently run on unbroken content after the real files are reworded. The assertion leaves this
// function only, not the test that called it.
void Replace(const fs::path& file, const std::string& from, const std::string& to) {
    std::ifstream in(file, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), {}};
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << file;
    WriteText(file, text.replace(at, from.size(), to));
}

struct Breakage {
    const char* what;
    std::function<void(const fs::path& content)> apply;
    const char* expected; // in the check's output
};

} // namespace

// The game binary's check applies the game's own rules: what it cannot start without, every file it
// reads, and no reference to a template that can never exist.
TEST(ContentRules, TheCheckFailsOnEveryFileTheGameReads) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("floatfall-rules-" + std::to_string(::getpid()));
    const std::vector<Breakage> cases = {
        {"no game resource", [](const fs::path& c) { fs::remove(c / "resources/GameResource.json"); },
         "resources/GameResource.json: file not found (the game cannot start without it)"},
        {"no sound manager", [](const fs::path& c) { fs::remove(c / "resources/SoundManager.json"); },
         "resources/SoundManager.json: file not found"},
        {"no daily rewards", [](const fs::path& c) { fs::remove(c / "resources/DailyRewards.json"); },
         "resources/DailyRewards.json: file not found"},
        {"no ad resource", [](const fs::path& c) { fs::remove(c / "resources/AdsResource.json"); },
         "resources/AdsResource.json: file not found (the game cannot start without it)"},
        {"no ad identifiers", [](const fs::path& c) { fs::remove(c / "resources/IDResource.json"); },
         "resources/IDResource.json: file not found (the game cannot start without it)"},
        {"no home scene", [](const fs::path& c) { fs::remove(c / "scenes/Home.json"); },
         "scenes/Home.json: file not found (scene 0, the home screen"},
        {"no match scene", [](const fs::path& c) { fs::remove(c / "scenes/Match.json"); },
         "scenes/Match.json: file not found (scene 1, the match"},
        {"physics settings broken",
         [](const fs::path& c) {
             // The text must match the shipped file down to its spacing. The result is still valid
             // JSON, so the check has to notice the wrong type, not a syntax error.
             Replace(c / "settings/Physics.json", "\"solverIterations\": 10",
                     "\"solverIterations\": \"ten\"");
         },
         "settings/Physics.json: solverIterations: expected an int"},
        {"physics settings missing", [](const fs::path& c) { fs::remove(c / "settings/Physics.json"); },
         "settings/Physics.json: file not found"},
        {"sprite manifest broken",
         [](const fs::path& c) { WriteText(c / "sprites/manifest.json", "{\"sprites\": 3}"); },
         "sprites/manifest.json: expected {\"sprites\": {...}}"},
        {"misspelt lazy prefab",
         [](const fs::path& c) {
             // Only the folder name is misspelt; the expected message gives the place of the
             // reference inside the file as well as the bad path.
             Replace(c / "resources/GameResource.json", "Prefabs/Arenas/CircleArena/CircleArena",
                     "Prefabs/Arenaz/CircleArena/CircleArena");
         },
         "/mapDatas/0/model: prefab \"Prefabs/Arenaz/CircleArena/CircleArena\" does not exist (no folder"},
        {"a symlinked file names its link",
         [](const fs::path& c) {
             // The target lies outside the resources folder and holds a misspelt key, so the
             // expected message must use the link's path, not the target's.
             WriteText(c / "elsewhere.json", "{\"chidlren\": []}");
             fs::create_symlink(c / "elsewhere.json", c / "resources/Linked.json");
         },
         "resources/Linked.json: /chidlren: an object has no key"},
        {"a link loop",
         [](const fs::path& c) {
             // A link may be made before its target exists, so A can point to B first; the second
             // link closes the loop.
             fs::create_symlink(c / "resources/B.json", c / "resources/A.json");
             fs::create_symlink(c / "resources/A.json", c / "resources/B.json");
         },
         "resources/A.json: cannot be read: Too many levels of symbolic links"},
    };
    for (const Breakage& b : cases) {
        SCOPED_TRACE(b.what);
        // Also clears what an interrupted run may have left; a folder that does not exist is no
        // error.
        fs::remove_all(dir);
        fs::copy(FLOATFALL_CONTENT_DIR, dir, fs::copy_options::recursive);
        b.apply(dir);
        // The quotes keep a temporary path with spaces together as one argument.
        const testsupport::GameRun run = testsupport::RunProgram(
            testsupport::BuildOutput("app/floatfall"), "--check-content --content-dir '" + dir.string() + "'",
            testsupport::Display::None);
        // Not fatal, so one failing case still lets the others run.
        EXPECT_EQ(run.exitCode, 1) << run.output;
        // A substring search, which is why some expected texts stop in the middle of a message.
        EXPECT_NE(run.output.find(b.expected), std::string::npos) << run.output;
    }
    fs::remove_all(dir);
}
