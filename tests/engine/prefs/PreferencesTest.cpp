/*
 * Checks that integers, floats and strings put into Preferences come back unchanged, from memory
 * and from a real database file, and that the store can be dumped as JSON. The tests reach one
 * shared store through static calls, so the order of Close, Open and ReopenStore decides which
 * file a later read comes from. A read after ReopenStore proves that a value was written, while
 * one before it may be answered from memory. Two tests block the file, by a size limit and by a
 * second connection's lock, and follow the held changes until they are stored.
 */
#include "engine/prefs/PreferenceDump.h"
#include "engine/prefs/PreferenceFile.h"
#include "engine/prefs/PreferenceStorageError.h"
#include "engine/prefs/Preferences.h"
#include "tests/support/FileBytes.h"
#include "tests/support/PrefsTest.h"

#include <sqlite3.h>
#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

using engine::Preferences;
using engine::PreferenceValue;
namespace fs = std::filesystem;

namespace {

using testsupport::ReadFile;

class PreferencesOnDisk : public testsupport::PrefsTest {};
class PreferencesInMemory : public testsupport::EngineTest {};

// Ends a quoted SQL string and goes on with a statement. It must be stored and found like any
// other key, which holds only if keys are never pasted into the SQL text.
const std::string OddKey = "'; DROP TABLE preferences; --";

} // namespace

TEST_F(PreferencesOnDisk, EveryKindSurvivesARestart) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The keys must differ from one another, because the number of stored entries is compared with
    // the size of this list at the end.
    const std::vector<std::pair<std::string, PreferenceValue>> values = {
        {"COIN", 250},
        {"INT_MIN", std::numeric_limits<std::int32_t>::min()},
        {"INT_MAX", std::numeric_limits<std::int32_t>::max()},
        {"MusicVolume", 0.1f},
        {"NEG_ZERO", -0.f},
        {"INF", inf},
        {"NAN", nan},
        {"PLAYER_NAME", std::string("Zoë 🐙 \"quoted\"")},
        {"EMPTY", std::string()},
        {"WITH_NUL", std::string("a\0b", 3)},
        {"", std::string("empty key")},
        {OddKey, std::string("kept as data")},
    };
    for (const auto& entry : values)
        std::visit(
            [&key = entry.first](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // Picks the setter by the type held in the variant. A kind without a line here
                // would be stored nowhere, and the HasKey check below would then fail.
                if constexpr (std::is_same_v<T, std::int32_t>) Preferences::SetInt(key, v);
                if constexpr (std::is_same_v<T, float>) Preferences::SetFloat(key, v);
                if constexpr (std::is_same_v<T, std::string>) Preferences::SetString(key, v);
            },
            entry.second);

    ReopenStore();

    for (const auto& [key, value] : values) {
        SCOPED_TRACE("key " + key);
        EXPECT_TRUE(Preferences::HasKey(key));
        // The defaults passed to the getters, 7 and "default", occur nowhere among the values, so
        // a key that is missing or of the wrong kind cannot pass by chance.
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            EXPECT_EQ(Preferences::GetInt(key, 7), *i);
        } else if (const auto* s = std::get_if<std::string>(&value)) {
            EXPECT_EQ(Preferences::GetString(key, "default"), *s);
        } else if (const auto* f = std::get_if<float>(&value)) {
            const float read = Preferences::GetFloat(key, 7.f);
            if (std::isnan(*f))
                EXPECT_TRUE(std::isnan(read));
            else {
                EXPECT_EQ(read, *f);
                // Needed for NEG_ZERO, since -0 and 0 compare as equal.
                EXPECT_EQ(std::signbit(read), std::signbit(*f));
            }
        }
    }
    EXPECT_EQ(Preferences::Entries().size(), values.size());
}

TEST_F(PreferencesInMemory, MissingKeysDeleteAndDeleteAll) {
    EXPECT_FALSE(Preferences::HasKey("A"));
    EXPECT_EQ(Preferences::GetInt("A", 3), 3);
    EXPECT_EQ(Preferences::GetFloat("A", 0.5f), 0.5f);
    EXPECT_EQ(Preferences::GetString("A", "x"), "x");
    Preferences::SetInt("A", 1);
    Preferences::SetInt("B", 2);
    Preferences::DeleteKey("A");
    // Deleting a key that does not exist must do nothing, and B must remain.
    Preferences::DeleteKey("never written");
    EXPECT_FALSE(Preferences::HasKey("A"));
    EXPECT_TRUE(Preferences::HasKey("B"));
    Preferences::DeleteAll();
    EXPECT_FALSE(Preferences::HasKey("B"));
    EXPECT_TRUE(Preferences::Entries().empty());
}

TEST_F(PreferencesOnDisk, OpensOnFirstUseInTheApplicationDataDirectory) {
    // Closes the fixture's store, so that the write below has to open it by itself, without a call
    // to Open.
    Preferences::Close();
    EXPECT_FALSE(Preferences::isOpen());
    Preferences::SetInt("COIN", 9);
    EXPECT_EQ(Preferences::databasePath(), databasePath());
    EXPECT_TRUE(fs::exists(databasePath()));
}

TEST_F(PreferencesOnDisk, TheFileIsInWalModeAndSaveLeavesEverythingInTheMainFile) {
    // Byte 18 of the header is 2 for a database in write-ahead-log mode.
    Preferences::SetInt("COIN", 1);
    // An SQLite header is 100 bytes long; the check also keeps the index below within the data.
    ASSERT_GE(ReadFile(databasePath()).size(), 100u);
    EXPECT_EQ(ReadFile(databasePath())[18], 2);

    for (int i = 0; i < 50; ++i)
        Preferences::SetInt("KEY" + std::to_string(i), i);
    Preferences::Save();
    // Save must empty the log as well as copy it back, so its size is zero and not just unchanged.
    EXPECT_EQ(fs::file_size(databasePath() + "-wal"), 0u);

    // The main file alone, without its log, holds every write.
    const fs::path copy = fs::path(dataDirectory()) / "copy";
    fs::create_directory(copy);
    // The file is copied while the store is open, which gives a full copy only because Save has
    // just moved the log into it. PathIn supplies the name that Open looks for in the new
    // directory.
    fs::copy_file(databasePath(), engine::PreferenceFile::PathIn(copy.string()));
    Preferences::Open(copy.string());
    // The last key written, with a default of -1 that no key holds.
    EXPECT_EQ(Preferences::GetInt("KEY49", -1), 49);
    EXPECT_EQ(Preferences::GetInt("COIN", -1), 1);
}

TEST_F(PreferencesOnDisk, AWriteTheDiskRefusesIsHeldInMemoryAndWrittenLater) {
    Preferences::SetInt("COIN", 100);
    Preferences::SetString("BIG", "small");
    // Writes beyond this size fail as on a full disk (EFBIG; the signal is ignored meanwhile).
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    // Without this the signal sent for a write past the limit would end the test process instead
    // of letting the write fail.
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = previous;
    // Only the soft limit is lowered to 64 KiB. The hard limit stays, so the process may raise the
    // soft one again afterwards.
    limit.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &limit);
    EXPECT_NO_THROW(Preferences::SetString("BIG", std::string(1 << 20, 'x')));
    // Small enough to fit by itself, yet it is held too, which makes two held keys: the 1 MiB text
    // is still waiting.
    EXPECT_NO_THROW(Preferences::SetInt("COIN", 150));
    EXPECT_NO_THROW(Preferences::Save());
    const std::size_t heldWhileFull = Preferences::heldChanges();
    EXPECT_EQ(Preferences::GetString("BIG").size(), 1u << 20);
    EXPECT_EQ(Preferences::GetInt("COIN"), 150);
    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(heldWhileFull, 2u);
    EXPECT_GE(log.Count("\"BIG\"", spdlog::level::err), 1);
    EXPECT_GE(log.Count("kept in memory", spdlog::level::err), 1);
    // Neither key was written in part: the file still has both values from before the limit.
    EXPECT_EQ(engine::PreferenceDump::Dump(dataDirectory()).text, R"({"BIG":"small","COIN":100})")
        << "what was stored is untouched";
    Preferences::Save(); // the disk has room again
    EXPECT_EQ(Preferences::heldChanges(), 0u);
    ReopenStore();
    EXPECT_EQ(Preferences::GetString("BIG").size(), 1u << 20);
    EXPECT_EQ(Preferences::GetInt("COIN"), 150);
}

TEST_F(PreferencesOnDisk, AFileLockedByAnotherProcessDelaysWritesWithoutStoppingTheGame) {
    Preferences::SetInt("COIN", 10);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(databasePath().c_str(), &other), SQLITE_OK);
    // A second connection stands in for the other process. In write-ahead-log mode this lock keeps
    // other writers out but still lets them read.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_NO_THROW(Preferences::SetInt("COIN", 11)); // waits out the busy timeout once
    EXPECT_EQ(Preferences::GetInt("COIN"), 11);
    EXPECT_EQ(Preferences::heldChanges(), 1u);
    EXPECT_GE(log.Count("kept in memory", spdlog::level::err), 1);

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    Preferences::SetInt("GEMS", 1); // the next write takes the held one along
    EXPECT_EQ(Preferences::heldChanges(), 0u);
    // The held change is reported once, when it reaches the file together with GEMS.
    EXPECT_EQ(log.Count("held in memory are written"), 1);
    ReopenStore();
    EXPECT_EQ(Preferences::GetInt("COIN"), 11);
    EXPECT_EQ(Preferences::GetInt("GEMS"), 1);
}

// ToJson keeps the order it is given, which is why BAD_UTF8 comes last here. A float is written in
// its shortest form, 0.1, NaN becomes null because JSON has no such number, and the invalid byte
// 0xff is replaced by U+FFFD, the bytes ef bf bd.
TEST(PreferenceDump, WritesOneJsonObjectOrderedByKey) {
    const std::vector<std::pair<std::string, PreferenceValue>> entries = {
        {"COIN", 120},
        {"MusicVolume", 0.1f},
        {"NAN", std::numeric_limits<float>::quiet_NaN()},
        {"PLAYER_NAME", std::string("Ann \"A\"\n")},
        {"BAD_UTF8", std::string("a\xff")},
    };
    EXPECT_EQ(engine::PreferenceDump::ToJson(entries),
              "{\"COIN\":120,\"MusicVolume\":0.1,\"NAN\":null,\"PLAYER_NAME\":\"Ann \\\"A\\\"\\n\","
              "\"BAD_UTF8\":\"a\xef\xbf\xbd\"}");
    EXPECT_EQ(engine::PreferenceDump::ToJson({}), "{}");
}

// The dump runs while the store is open and no Save has been called, so its own connection must
// also see writes that are still in the log.
TEST_F(PreferencesOnDisk, DumpReadsAStoreOnItsOwnConnection) {
    Preferences::SetInt("COIN", 120);
    Preferences::SetString("FIRST_DAY", "2026-01-01T00:00:00.0000000+00:00");
    Preferences::SetFloat("SfxVolume", 0.5f);
    EXPECT_EQ(engine::PreferenceDump::Dump(dataDirectory()).text,
              R"({"COIN":120,"FIRST_DAY":"2026-01-01T00:00:00.0000000+00:00","SfxVolume":0.5})");
    // The game's own store is still open and usable.
    Preferences::SetInt("COIN", 121);
    EXPECT_EQ(Preferences::GetInt("COIN"), 121);
}
