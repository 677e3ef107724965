/*
 * Checks how PrefStore reads back booleans, integers and JSON objects, above all when the stored
 * value is missing or of another kind. Values go in through one setter and often come out through
 * a different getter, which shows the stored form.
 */
#include "framework/settings/PrefStore.h"

#include "tests/support/EngineTest.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using namespace tarvix::common;

namespace {

class PrefStoreTest : public testsupport::EngineTest {};

struct Progress {
    std::string name;
    int level = 0;
    std::vector<float> times;
    friend bool operator==(const Progress&, const Progress&) = default;
};
// Generates the JSON conversions that Set and Get rely on. Reading throws if a field is missing or
// has the wrong type.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Progress, name, level, times)

} // namespace

TEST_F(PrefStoreTest, OnlyTheIntegerOneReadsAsTrue) {
    struct Case {
        int stored;
        bool expected;
    };
    // The default passed is true, so each false must come from the stored number.
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        PrefStore::SetInt("FLAG", c.stored);
        EXPECT_EQ(PrefStore::GetBool("FLAG", true), c.expected) << c.stored;
    }
    PrefStore::SetBool("FLAG", true);
    EXPECT_EQ(PrefStore::GetInt("FLAG"), 1);
    PrefStore::SetBool("FLAG", false);
    EXPECT_EQ(PrefStore::GetInt("FLAG", 7), 0);
}

// The text "1" isn't an integer, so the default wins both ways.
TEST_F(PrefStoreTest, AMissingOrForeignBooleanReadsAsItsDefault) {
    EXPECT_TRUE(PrefStore::GetBool("soundmode", true));
    EXPECT_FALSE(PrefStore::GetBool("soundmode"));
    PrefStore::SetString("soundmode", "1");
    EXPECT_TRUE(PrefStore::GetBool("soundmode", true));
    EXPECT_FALSE(PrefStore::GetBool("soundmode", false));
}

// The keys come out in alphabetical order, not in the order of declaration.
TEST_F(PrefStoreTest, ObjectsAreStoredAsTheirJsonText) {
    const Progress progress{"Ann \"the\" 🐙", 12, {1.5f, 2.25f}};
    PrefStore::Set("PROGRESS", progress);
    EXPECT_EQ(PrefStore::GetString("PROGRESS"), R"({"level":12,"name":"Ann \"the\" 🐙","times":[1.5,2.25]})");
    EXPECT_EQ(PrefStore::Get<Progress>("PROGRESS"), progress);
}

TEST_F(PrefStoreTest, GetIsAbsentForMissingEmptyOrUnreadableText) {
    struct Case {
        const char* stored; // null: the key is missing
        bool logsError;
    };
    const Case cases[] = {
        {nullptr, false}, {"", false}, {"{not json", true}, {R"({"name": 3, "level": 1, "times": []})", true},
        {"[1, 2]", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(missing)");
        // Clears the previous case's text, so that a null case really finds no key.
        PrefStore::DeleteKey("PROGRESS");
        if (c.stored) PrefStore::SetString("PROGRESS", c.stored);
        log.Clear();
        EXPECT_FALSE(PrefStore::Get<Progress>("PROGRESS").has_value());
        EXPECT_EQ(log.Count("cannot be read as an object", spdlog::level::err), c.logsError ? 1 : 0);
    }
}

TEST_F(PrefStoreTest, TextThatIsNotUtf8StillRoundTrips) {
    // Invalid bytes become U+FFFD rather than making the write fail.
    PrefStore::Set("PROGRESS", Progress{"bad \xff byte", 1, {}});
    const auto read = PrefStore::Get<Progress>("PROGRESS");
    ASSERT_TRUE(read.has_value());
    // These three bytes are U+FFFD in UTF-8.
    EXPECT_EQ(read->name, "bad \xef\xbf\xbd byte");
}
