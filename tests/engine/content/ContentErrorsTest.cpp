#include "engine/content/JsonFile.h"
#include "engine/content/Resources.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/content/ContentTest.h"
#include "tests/engine/content/ContentTestTypes.h"

using namespace engine;
using namespace contenttest;

namespace {

struct BadFile {
    const char* what;
    const char* text;
    const char* expected; // follows "<file>" in the first error
};

// Each case breaks one thing; the message names the file, the JSON path and the problem.
const BadFile BadFiles[] = {
    {"wrong kind",
     R"({"children": [{"components": [{"$type": "TestMarker"}, {"$type": "TestProbe", "speed": "fast"}]}]})",
     ": /children/0/components/1/speed: expected a number, found \"fast\""},
    {"unknown component type", R"({"components": [{"$type": "Blayde"}]})",
     ": /components/0/$type: unknown component type \"Blayde\""},
    {"unknown field", R"({"components": [{"$type": "TestMarker", "valeu": 1}]})",
     ": /components/0/valeu: TestMarker has no field \"valeu\" (fields: value)"},
    {"dangling reference", R"({"components": [{"$type": "TestProbe", "target": {"ref": "Body/Hed"}}],
        "children": [{"name": "Body", "children": [{"name": "Head"}]}]})",
     ": /components/0/target: reference \"Body/Hed\" names nothing: \"Body\" has no child \"Hed\""},
    {"ambiguous reference", R"({"components": [{"$type": "TestProbe", "target": {"ref": "Arm"}}],
        "children": [{"name": "Arm"}, {"name": "Arm"}]})",
     ": /components/0/target: reference \"Arm\" is ambiguous: \"Probe\" has 2 children named \"Arm\""},
    {"missing component",
     R"({"components": [{"$type": "TestProbe", "other": {"ref": "", "component": "TestMarker"}}]})",
     ": /components/0/other: \"Probe\" has no TestMarker component"},
    {"reference of the wrong kind", R"({"components": [{"$type": "TestProbe", "other": {"ref": ""}}]})",
     ": /components/0/other: reference {\"ref\":\"\"} names an object of the wrong kind"},
    {"missing referenced prefab",
     R"({"components": [{"$type": "TestProbe", "prefab": {"prefab": "Prefabs/Gone/Gone"}}]})",
     ": /components/0/prefab: \"Prefabs/Gone/Gone\" cannot be loaded: "},
    {"list item of the wrong kind", R"({"components": [{"$type": "TestProbe", "words": ["a", 2]}]})",
     ": /components/0/words/1: expected a string, found 2"},
    {"unknown enum value", R"({"components": [{"$type": "TestProbe", "mood": "Sleepy"}]})",
     ": /components/0/mood: unknown value \"Sleepy\" (expected one of Calm, Angry)"},
    {"int that is not whole", R"({"components": [{"$type": "TestProbe", "count": 1.5}]})",
     ": /components/0/count: expected an int, found 1.5"},
    {"int out of range", R"({"components": [{"$type": "TestProbe", "count": 1e12}]})",
     ": /components/0/count: number 1000000000000.0 is out of range for int"},
    {"owned record of a foreign type",
     R"({"components": [{"$type": "TestProbe", "record": {"$type": "TestMarker"}}]})",
     ": /components/0/record/$type: TestMarker is not a kind of TestRecord"},
    {"unknown node key", R"({"chidlren": []})", ": /chidlren: an object has no key \"chidlren\""},
    {"layer out of range", R"({"layer": 32})", ": /layer: expected a layer 0..31, found 32"},
    {"switching off a plain component", R"({"components": [{"$type": "TestMarker", "enabled": false}]})",
     ": /components/0/enabled: TestMarker cannot be switched off (it is not a behaviour)"},
    {"vector of the wrong size", R"({"transform": {"position": [1, 2]}})",
     ": /transform/position: expected a 3-vector [x, y, z], found [1,2]"},
    {"duplicate key", R"({"children": [{"name": "A", "tag": "X", "name": "B"}]})",
     ": /children/0: duplicate key \"name\""},
    {"malformed JSON", "{\n  \"name\": \"Blade\",\n  \"tag\" \"Weapon\"\n}",
     ":3:9: malformed JSON: syntax error"},
    {"not an object", "[1, 2]", ": expected an object"},
};

class ContentErrors : public ContentTest {};

} // namespace

TEST_F(ContentErrors, EachProblemNamesFilePathAndWhatIsWrong) {
    for (const BadFile& bad : BadFiles) {
        SCOPED_TRACE(bad.what);
        WriteResource("Prefabs/Probe/Probe", bad.text);
        Resources::UnloadAll();
        const int before = Probe::alive;

        LoadResult result = Resources::TryLoad("Prefabs/Probe/Probe");
        EXPECT_FALSE(result.ok());
        ASSERT_FALSE(result.problems.empty());
        const std::string expected = Resources::FilePath("Prefabs/Probe/Probe") + bad.expected;
        EXPECT_EQ(result.problems.front().Text().substr(0, expected.size()), expected) << result.ErrorText();
        // Nothing of the broken tree is left behind.
        EXPECT_EQ(Probe::alive, before);
    }
}

TEST_F(ContentErrors, AProblemKeepsFilePathAndProblemApart) {
    WriteResource("Prefabs/Probe/Probe",
                  R"({"children": [{"components": [{"$type": "TestProbe", "speed": "fast"}]}]})");
    const LoadResult result = Resources::TryLoad("Prefabs/Probe/Probe");
    ASSERT_EQ(result.problems.size(), 1u);
    EXPECT_EQ(result.problems[0],
              (LoadProblem{Resources::FilePath("Prefabs/Probe/Probe"), "/children/0/components/0/speed",
                           "expected a number, found \"fast\""}));
}

TEST_F(ContentErrors, EveryProblemOfAFileIsReportedAndLogged) {
    WriteResource("Prefabs/Probe/Probe",
                  R"({"components": [{"$type": "TestProbe", "speed": "fast", "count": true}],
        "children": [{"components": [{"$type": "Nope"}]}]})");
    EXPECT_EQ(Resources::Load<GameObject>("Prefabs/Probe/Probe"), nullptr);
    EXPECT_EQ(log.Count("Prefabs/Probe/Probe.json: ", spdlog::level::err), 3);
    EXPECT_TRUE(log.Contains("/components/0/count: expected an int, found true"));
    EXPECT_TRUE(log.Contains("/children/0/components/0/$type: unknown component type \"Nope\""));
    EXPECT_EQ(Probe::alive, 0);
}

TEST_F(ContentErrors, UnsafeResourcePathsAreRefused) {
    Write("secret.json", R"({"name": "outside"})");
    for (const char* path : {"../secret", "/etc/passwd", "Prefabs//X", "Prefabs/./X", "a\\b", ""}) {
        SCOPED_TRACE(path);
        LoadResult result = Resources::TryLoad(path);
        EXPECT_FALSE(result.ok());
        EXPECT_NE(result.ErrorText().find("is not a path inside the content folder"), std::string::npos);
    }
}

TEST_F(ContentErrors, MalformedJsonPointsAtLineAndColumn) {
    // A missing comma on line 2; the parser stops at the next token.
    LoadResult file = JsonFile::Parse("{\"a\": 1\n  \"b\": 2}", "x.json");
    ASSERT_EQ(file.problems.size(), 1u);
    EXPECT_EQ(file.problems[0].Text().substr(0, 16), "x.json:2:3: malf") << file.problems[0].Text();
    EXPECT_EQ(file.problems[0].line, 2);
    EXPECT_EQ(file.problems[0].column, 3);

    LoadResult truncated = JsonFile::Parse("{\"a\": [1, 2", "y.json");
    ASSERT_EQ(truncated.problems.size(), 1u);
    EXPECT_EQ(truncated.problems[0].Text().substr(0, 25), "y.json:1:12: malformed JS")
        << truncated.problems[0].Text();
}

TEST_F(ContentErrors, DuplicateKeysAreFoundAtAnyDepth) {
    LoadResult file =
        JsonFile::Parse(R"({"a": [{"x": 1}, {"y": 1, "y": 2}], "a2": {"k": {"z": 0, "z": 1}}})", "d.json");
    EXPECT_EQ(file.Errors(), (std::vector<std::string>{"d.json: /a/1: duplicate key \"y\"",
                                                       "d.json: /a2/k: duplicate key \"z\""}));
    ASSERT_EQ(file.problems.size(), 2u);
    EXPECT_EQ(file.problems[1], (LoadProblem{"d.json", "/a2/k", "duplicate key \"z\""}));
}
