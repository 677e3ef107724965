/*
 * Starts the real game program on a store prepared through the database class and checks what the
 * start leaves behind: the balance, the files in the folder and what was printed. Stores are
 * prepared in an inner block, so the database object is gone before the game opens the same file.
 * The game then runs under a shortage of file handles, as a plain reader, or against a lock held
 * by the test. A later run without the obstacle shows what was really stored.
 */
#include "engine/prefs/PreferenceDatabase.h"
#include "engine/prefs/PreferenceFile.h"
#include "tests/e2e/RunnerOutput.h"
#include "tests/support/GameProcess.h"
#include "tests/support/HeldLock.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class PreferenceStart : public testsupport::GameFolderTest {
protected:
    // Sorted because a directory iterator promises no order, and the tests compare the whole list
    // or its first name.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

} // namespace

TEST_F(PreferenceStart, NoFileHandlesAtStartKeepTheStoredBalance) {
    {
        auto opened = engine::PreferenceDatabase::OpenFile(engine::PreferenceFile::PathIn(dir.string()));
        ASSERT_TRUE(opened.database);
        opened.database->Write("COIN", 12345);
    }
    const std::string game = testsupport::BuildOutput("app/floatfall").string();
    // The shell first closes descriptors 3 to 9, as the limit does not close handles that are
    // already open. A limit of 4 allows descriptors 0 to 3, so with the three standard streams
    // open just one is left. The final exec puts the game in the shell's place, so the exit code
    // is the game's own.
    const testsupport::GameRun starved =
        testsupport::RunProgram("/bin/sh",
                                "-c \"exec 3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&-; ulimit -n 4; exec '" + game +
                                    "' --headless --frames 1 --data-dir '" + dir.string() + "'\"",
                                testsupport::Display::None);
    EXPECT_EQ(starved.exitCode, 0) << starved.output;
    EXPECT_NE(starved.output.find("kept in memory"), std::string::npos) << starved.output;

    const testsupport::GameRun dump = testsupport::RunGame("--dump-prefs", dir);
    EXPECT_EQ(dump.exitCode, 0) << dump.output;
    EXPECT_NE(dump.output.find(R"({"COIN":12345})"), std::string::npos) << dump.output;
    // A log file such as preferences.db-wal may follow the database in the list, while a name
    // starting with preferences.corrupt would sort ahead of it.
    EXPECT_EQ(Files()[0], "preferences.db");
    for (const std::string& name : Files())
        EXPECT_EQ(name.find("corrupt"), std::string::npos) << name;
}

TEST_F(PreferenceStart, DumpPrefsReadsWithoutChangingAnything) {
    const testsupport::GameRun empty = testsupport::RunGame("--dump-prefs", dir / "none");
    EXPECT_EQ(empty.exitCode, 0) << empty.output;
    EXPECT_NE(empty.output.find("{}"), std::string::npos) << empty.output;
    // Asking for the values in a folder that does not exist must not create it.
    EXPECT_FALSE(fs::exists(dir / "none"));

    {
        auto opened = engine::PreferenceDatabase::OpenFile(engine::PreferenceFile::PathIn(dir.string()));
        opened.database->Write("COIN", 7);
    }
    const testsupport::GameRun stored = testsupport::RunGame("--dump-prefs", dir);
    EXPECT_NE(stored.output.find(R"({"COIN":7})"), std::string::npos) << stored.output;
    EXPECT_EQ(Files(), std::vector<std::string>{"preferences.db"}) << "a reader leaves no log behind";

    // The temporary stream truncates the database and closes at the end of the statement, so the
    // game finds the finished text.
    std::ofstream(dir / "preferences.db") << "not a database at all";
    const testsupport::GameRun broken = testsupport::RunGame("--dump-prefs", dir);
    EXPECT_NE(broken.exitCode, 0);
    EXPECT_NE(broken.output.find("cannot be read"), std::string::npos) << broken.output;
    // The list shows that the unreadable file was neither renamed nor joined by a new one.
    EXPECT_EQ(Files(), std::vector<std::string>{"preferences.db"});
}

TEST_F(PreferenceStart, ARoundPlayedUnderAHeldLockKeepsItsCoinsForTheNextStart) {
    const e2e::ScopedEnvironment noAds("FLOATFALL_ADS", "none");
    const std::string path = engine::PreferenceFile::PathIn(dir.string());
    {
        auto opened = engine::PreferenceDatabase::OpenFile(path);
        ASSERT_TRUE(opened.database);
        opened.database->Write("COIN", 12345);
    }
    // Taken only after the balance is written, since the lock would stand in the way of that write
    // too.
    testsupport::HeldLock other(path);
    const testsupport::GameRun locked =
        testsupport::RunGame("--headless --autoplay --matches 1 --seed 3", dir);
    ASSERT_GE(locked.exitCode, 0) << "killed by a signal:\n" << locked.output;
    EXPECT_NE(locked.output.find("kept in"), std::string::npos) << locked.output;
    EXPECT_EQ(locked.output.find("are lost"), std::string::npos) << locked.output;
    const auto lines = e2e::MatchLines(locked.output);
    ASSERT_EQ(lines.size(), 1u) << locked.output;
    // Released before the next start, which has to write the held coins into the store. That takes
    // a normal run of one frame, because dumping the preferences only reads.
    other.Release();

    const testsupport::GameRun next = testsupport::RunGame("--headless --frames 1", dir);
    EXPECT_EQ(next.exitCode, 0) << next.output;
    const nlohmann::json prefs = e2e::DumpPrefs(dir);
    // The old balance and the pay must both be there: a match that paid 40 gives 12385.
    EXPECT_EQ(prefs.value("COIN", 0), 12345 + lines[0].coins) << prefs.dump();
    EXPECT_EQ(prefs.value("CURRENT_LEVEL", 0), 1) << prefs.dump();
    EXPECT_FALSE(fs::exists(dir / "preferences.held.json"));
}
