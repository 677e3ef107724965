/*
 * Covers the check that walks a content folder and reports what is wrong with it, along with the
 * path rules beneath it. Most tests write small files into a temporary folder, run a check, and
 * compare whole messages, so wording and order count as well. Problems go to the report's errors;
 * lazily loaded targets that may still arrive go to its notes. PathReader stands in for the real
 * reader where a single path field is tested.
 */
#include "engine/content/ContentCheck.h"
#include "engine/content/ContentPath.h"
#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "tests/engine/content/ContentTest.h"
#include "tests/engine/content/ContentTestTypes.h"

#include <nlohmann/json.hpp>

using namespace engine;
using namespace contenttest;

namespace {
class ContentChecks : public ContentTest {};

// Only what FieldReader asks of a reader, for path fields.
class PathReader final : public FieldReader {
public:
    explicit PathReader(std::string dir) : dir_(std::move(dir)) {}
    void Error(const std::string& problem) override { errors.push_back(problem); }
    // The JSON path is ignored, so the collected errors hold the bare problem text and can be
    // compared without a location in front.
    void Push(std::string) override {}
    void Pop() override {}
    Object* ResolveReference(const nlohmann::json&) override { return nullptr; }
    const std::string& contentDirectory() const override { return dir_; }
    std::vector<std::string> errors;

private:
    std::string dir_;
};
} // namespace

TEST_F(ContentChecks, ReportsEveryBrokenFileAndLazyTargetsNotThereYet) {
    WriteResource("Good", R"({"$type": "TestTable", "lazyPrefab": {"prefab": "Prefabs/Arena/Arena"}})");
    WriteResource("Prefabs/Blade/Blade", R"({"components": [{"$type": "TestProbe", "speed": "fast"}]})");
    // The file exists but is of the wrong kind: a lazy table reference must name a data asset, and
    // this one names a prefab.
    WriteResource("Wrong", R"({"$type": "TestTable", "lazyTable": {"asset": "Prefabs/Shield/Shield"}})");
    WriteResource("Prefabs/Shield/Shield", R"({})");
    Write("scenes/Home.json", R"({"objects": [{"components": [{"$type": "Missing"}]}]})");
    Write("scenes/Match.json", R"({"objects": [{"components": [{"$type": "TestProbe",
        "lazyPrefab": {"prefab": "Prefabs/Shield/Shield"}}]}]})");
    // A target still to come, one whose folder is there, one that can never exist.
    Write("settings/ContentCheck.json", R"({"templatesToCome": ["Prefabs/Arena/Arena"]})");
    WriteResource("Later", R"({"$type": "TestTable", "lazyPrefab": {"prefab": "Prefabs/Shield/ShieldTwo"}})");
    // The folder Prefabs/Sheild does not exist and the target is not listed as still to come, so
    // this is an error. ShieldTwo above is merely noted because its folder exists, and Arena
    // because the settings list it.
    WriteResource("Typo", R"({"$type": "TestTable", "lazyPrefab": {"prefab": "Prefabs/Sheild/Shield"}})");
    const std::string before = Application::contentDirectory();
    // Deliberately different from the folder being checked, so that a check that failed to put the
    // old value back would be noticed.
    Application::SetContentDirectory("elsewhere");

    ContentCheckReport report = CheckContent(dir.string());
    // Four prefabs and tables under test, Good, Wrong, Later and Typo, plus Blade, Shield and the
    // two scenes make 8. The settings file is not counted.
    EXPECT_EQ(report.files, 8);
    // The order is part of the expectation: problems found while reading resources and scenes come
    // first, then those of lazy targets.
    EXPECT_EQ(report.errors, (std::vector<std::string>{
                                 File("resources/Prefabs/Blade/Blade.json") +
                                     ": /components/0/speed: expected a number, found \"fast\"",
                                 File("scenes/Home.json") +
                                     ": /objects/0/components/0/$type: unknown component type \"Missing\"",
                                 File("resources/Typo.json") +
                                     ": /lazyPrefab: prefab \"Prefabs/Sheild/Shield\" "
                                     "does not exist (no folder " +
                                     File("resources/Prefabs/Sheild") + ")",
                                 File("resources/Wrong.json") +
                                     ": /lazyTable: \"Prefabs/Shield/Shield\" is a prefab, not a data asset",
                             }));
    EXPECT_EQ(
        report.notes,
        (std::vector<std::string>{
            File("resources/Good.json") +
                ": /lazyPrefab: prefab \"Prefabs/Arena/Arena\" does not exist yet (it is loaded only "
                "when used)",
            File("resources/Later.json") +
                ": /lazyPrefab: prefab \"Prefabs/Shield/ShieldTwo\" does not exist yet (it is loaded only "
                "when used)"}));
    // The check leaves the engine as it found it.
    EXPECT_EQ(Application::contentDirectory(), "elsewhere");
}

TEST_F(ContentChecks, GameRulesRequireResourcesAndCheckFilesOfTheirOwn) {
    WriteResource("Present", R"({"$type": "TestTable"})");
    const std::string before = Application::contentDirectory();
    // The rules are called directly here instead of through CheckContent, so the test itself has
    // to point the engine at the folder they look in.
    Application::SetContentDirectory(dir.string());
    ContentCheckReport report;
    // RequireResources returns a rule, and the second pair of parentheses runs it on the report.
    // Present exists and adds nothing; Needed adds one error.
    RequireResources({"Present", "Needed"})(report);
    CheckFileWith([](const std::string& content) {
        return std::vector<std::string>{content + "/settings/Own.json: file not found"};
    })(report);
    Application::SetContentDirectory(before);
    EXPECT_EQ(report.errors,
              (std::vector<std::string>{File("resources/Needed.json") +
                                            ": file not found (the game cannot start without it)",
                                        dir.string() + "/settings/Own.json: file not found"}));
    // The two rules name three files between them, yet the count rises by just one.
    EXPECT_EQ(report.files, 1);
}

TEST_F(ContentChecks, AFolderWithoutResourcesIsAnError) {
    // The folder itself is absent. That gives one error for the whole run, not a clean report with
    // zero files.
    ContentCheckReport report = CheckContent((dir / "nothing").string());
    EXPECT_FALSE(report.ok());
    EXPECT_EQ(report.errors.size(), 1u);
}

TEST(ContentPath, OnlyPlainRelativePathsAreSafe) {
    // Spaces, letters beyond ASCII and dots inside a name are all accepted.
    for (const char* good : {"a", "Prefabs/Blade/Blade", "sounds/click.wav", "ÜberMap/x y"})
        EXPECT_TRUE(IsSafeContentPath(good)) << good;
    // A part that is empty, "." or ".." is refused, so a leading, doubled or trailing slash fails
    // too. Backslashes and control characters are refused anywhere.
    for (const char* bad : {"", "/abs", "a/../b", "..", "./a", "a//b", "a/", "a\\b", "a\nb"})
        EXPECT_FALSE(IsSafeContentPath(bad)) << bad;
}

TEST_F(ContentChecks, ContentFileFieldsMustNameAnExistingFile) {
    // Four bytes are no playable sound, but the lookup is satisfied with a file that exists.
    Write("sounds/click.wav", "RIFF");
    PathReader reader(dir.string());
    auto found = ReadContentFile("sounds/click", reader, {".wav", ".ogg"});
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->filePath, File("sounds/click.wav"));
    // A path that already carries its ending is found as written, without a second ".wav".
    EXPECT_EQ(ReadContentFile("sounds/click.wav", reader, {".wav"})->filePath, File("sounds/click.wav"));
    EXPECT_TRUE(reader.errors.empty());

    EXPECT_FALSE(ReadContentFile("sounds/boom", reader, {".wav"}).has_value());
    EXPECT_FALSE(ReadContentFile("../click", reader, {".wav"}).has_value());
    EXPECT_FALSE(ReadContentFile(3, reader, {".wav"}).has_value());
    ASSERT_EQ(reader.errors.size(), 3u);
    // The message lists the candidates in the order tried: the path as given, then the path with
    // each allowed ending.
    EXPECT_EQ(reader.errors[0], "no file for \"sounds/boom\" (looked for " + File("sounds/boom") + ", " +
                                    File("sounds/boom.wav") + ")");
    EXPECT_EQ(reader.errors[1], "\"../click\" is not a path inside the content folder");
    EXPECT_EQ(reader.errors[2], "expected a content path, found 3");
}
