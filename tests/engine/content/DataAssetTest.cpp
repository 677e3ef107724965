/*
 * Checks how data tables travel between JSON files and memory: loading, references between files,
 * writing back out, error messages and reset. Each test writes small files into the fixture's
 * content folder, loads them by path through Resources and inspects the resulting Table. Resources
 * hands back the same object for a path until the engine is reset, so tests compare pointers to
 * prove that a reference leads to the loaded file and not to a second copy.
 */
#include "engine/content/ContentWriter.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/engine/content/ContentTest.h"
#include "tests/engine/content/ContentTestTypes.h"

#include <nlohmann/json.hpp>

using namespace engine;
using namespace contenttest;

namespace {
class DataAssets : public ContentTest {};
} // namespace

// The first record gives no $type and becomes the field's declared Record; the second names
// TestHeavyRecord and must arrive as that derived type. The arena file holds only an empty object,
// which is enough for the lazy prefab to resolve.
TEST_F(DataAssets, LoadsOwnedRecordsAndReferencesToOtherFiles) {
    WriteResource("Prefabs/Arena/Arena", R"({})");
    WriteResource("Other", R"({"$type": "TestTable", "lapCounts": 2})");
    WriteResource("GameTable", R"({"$type": "TestTable", "lapCounts": 10,
        "records": [{"label": "a", "weight": 1}, {"$type": "TestHeavyRecord", "label": "b", "mass": 2}],
        "other": {"asset": "Other"}, "lazyPrefab": {"prefab": "Prefabs/Arena/Arena"}, "lazyTable": {"asset": "Other"}})");

    Table* table = Resources::Load<Table>("GameTable");
    // The streamed part runs only on failure, where TryLoad repeats the load to say why it was
    // refused.
    ASSERT_NE(table, nullptr) << Resources::TryLoad("GameTable").ErrorText();
    EXPECT_EQ(table->name(), "GameTable");
    EXPECT_EQ(table->lapCounts, 10);
    ASSERT_EQ(table->records.size(), 2u);
    EXPECT_EQ(table->records[0]->label, "a");
    EXPECT_NE(dynamic_cast<HeavyRecord*>(table->records[1].get()), nullptr);
    Table* other = Resources::Load<Table>("Other");
    EXPECT_EQ(table->other.get(), other);
    EXPECT_EQ(table->lazyTable.Get(), other);
    EXPECT_EQ(table->lazyPrefab.Get(), Resources::Load<GameObject>("Prefabs/Arena/Arena"));
    // Loaded once: the same object every time.
    EXPECT_EQ(Resources::Load<Table>("GameTable"), table);
}

// Loading A meets B, which names A again while A is still being loaded. The cycle has to close on
// the A already under way, without endless loading or a second A.
TEST_F(DataAssets, TablesMayNameEachOther) {
    WriteResource("A", R"({"$type": "TestTable", "other": {"asset": "B"}})");
    WriteResource("B", R"({"$type": "TestTable", "other": {"asset": "A"}})");
    Table* a = Resources::Load<Table>("A");
    ASSERT_NE(a, nullptr);
    Table* b = Resources::Load<Table>("B");
    EXPECT_EQ(a->other.get(), b);
    EXPECT_EQ(b->other.get(), a);
}

TEST_F(DataAssets, WrittenAndReadBackUnchanged) {
    WriteResource("Other", R"({"$type": "TestTable"})");
    // Prefabs/Later/Later is never written: a lazy reference keeps only its path, so neither the
    // load nor the writing needs the file.
    WriteResource("GameTable", R"({"$type": "TestTable", "lapCounts": 3,
        "records": [{"label": "a", "weight": 1}, {"$type": "TestHeavyRecord", "label": "b", "weight": 2, "mass": 0.5}],
        "other": {"asset": "Other"}, "lazyPrefab": {"prefab": "Prefabs/Later/Later"}, "lazyTable": null})");
    const Table* table = Resources::Load<Table>("GameTable");
    ASSERT_NE(table, nullptr);
    const nlohmann::json written = ContentWriter::WriteDataAsset(*table);
    WriteResource("Copy", written.dump());
    const Table* copy = Resources::Load<Table>("Copy");
    ASSERT_NE(copy, nullptr) << Resources::TryLoad("Copy").ErrorText();
    // The second writing is compared with the first, not with the text above, so key order and
    // spelled-out defaults in that text do not matter.
    EXPECT_EQ(ContentWriter::WriteDataAsset(*copy), written);
    EXPECT_EQ(copy->other.get(), table->other.get());
    EXPECT_EQ(copy->lazyPrefab.path(), "Prefabs/Later/Later");
    EXPECT_TRUE(copy->lazyTable.empty());
    // The cast to a reference throws if the record came back as a plain Record, so a lost $type
    // fails the test here.
    EXPECT_FLOAT_EQ(dynamic_cast<HeavyRecord&>(*copy->records[1]).mass, 0.5f);
}

TEST_F(DataAssets, ProblemsNameFilePathAndWhatIsWrong) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Each expected text is what follows the file path, and only the beginning of the message is
    // compared, so an entry may stop before details such as the reason P cannot be loaded. In the
    // first case the JSON is well formed and 0 is a valid int, but the table's own rule refuses
    // it, hence no field path in the message.
    const Case cases[] = {
        {R"({"$type": "TestTable", "lapCounts": 0})", ": lapCounts must be at least 1, found 0"},
        {R"({"$type": "TestTabel"})", ": /$type: unknown data asset type \"TestTabel\""},
        {R"({"$type": "TestMarker"})", ": /$type: TestMarker is not a data asset type"},
        {R"({"$type": 5})", ": /$type: expected a type name, found 5"},
        {R"({"$type": "TestTable", "records": [{"label": 5}]})",
         ": /records/0/label: expected a string, found 5"},
        {R"({"$type": "TestTable", "records": [{"$type": "Nope"}]})",
         ": /records/0/$type: unknown type \"Nope\""},
        {R"({"$type": "TestTable", "other": {"ref": "X"}})",
         ": /other: \"ref\" names objects of a prefab or scene"},
        {R"({"$type": "TestTable", "other": {"prefab": "P"}})", ": /other: \"P\" cannot be loaded: "},
        {R"({"$type": "TestTable", "lazyPrefab": {"asset": "P"}})",
         ": /lazyPrefab: expected {\"prefab\": path} or null"},
        {R"({"$type": "TestTable", "lazyTable": {"asset": "../up"}})",
         ": /lazyTable: \"../up\" is not a path inside the content folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case overwrites the same file without unloading, so this also relies on a refused
        // load not being kept: otherwise the second case would see the first one's message.
        WriteResource("Broken", c.text);
        LoadResult result = Resources::TryLoad("Broken");
        EXPECT_FALSE(result.ok());
        ASSERT_FALSE(result.problems.empty());
        const std::string expected = Resources::FilePath("Broken") + c.expected;
        EXPECT_EQ(result.problems.front().Text().substr(0, expected.size()), expected) << result.ErrorText();
    }
}

TEST_F(DataAssets, EngineResetDropsTheTableAndTheNextLoadReadsTheFileAgain) {
    WriteResource("GameTable", R"({"$type": "TestTable", "lapCounts": 4})");
    Ref<Table> kept = Resources::Load<Table>("GameTable");
    ASSERT_TRUE(kept);
    kept->lapCounts = 99; // a run changes the table in memory
    // The reset destroys the table, which empties the Ref; the next load must then give the file's
    // 4 and not the 99 set in memory.
    Engine::Reset();
    EXPECT_FALSE(kept);
    EXPECT_EQ(Resources::Load<Table>("GameTable")->lapCounts, 4);
}
