/*
 * Feeds broken content to the loaders and checks that each problem comes back with its file, its
 * place and a readable reason. Faults in the JSON text are located by line and column, while
 * faults in the values are located by a path such as /components/0/speed. Tests go through
 * JsonFile::Parse for the text alone, Resources for prefabs and LoadSceneFile for scenes. They
 * also check that a failed load leaves no probe objects alive, and that huge or deeply nested
 * input still gives short messages.
 */
#include "engine/content/JsonFile.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/content/ContentTest.h"
#include "tests/engine/content/ContentTestTypes.h"

#include <nlohmann/json.hpp>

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
    {"number beyond a double", R"({"transform": {"position": [1e400, 0, 0]}})",
     ":1:29: number out of range at /transform/position/0: number overflow parsing '1e400'"},
};

class ContentErrors : public ContentTest {};

} // namespace

TEST_F(ContentErrors, EachProblemNamesFilePathAndWhatIsWrong) {
    for (const BadFile& bad : BadFiles) {
        SCOPED_TRACE(bad.what);
        WriteResource("Prefabs/Probe/Probe", bad.text);
        // Every case writes to the same path. Dropping what is loaded makes sure the next TryLoad
        // reads the new text and not a result kept from an earlier case.
        Resources::UnloadAll();
        // Taken afresh for each case, so the check at the end of the loop measures what this load
        // left behind and not what was alive before it.
        const int before = Probe::alive;

        LoadResult result = Resources::TryLoad("Prefabs/Probe/Probe");
        EXPECT_FALSE(result.ok());
        // Stops here when there is no problem at all, because front() on an empty list is
        // undefined.
        ASSERT_FALSE(result.problems.empty());
        const std::string expected = Resources::FilePath("Prefabs/Probe/Probe") + bad.expected;
        // The substr call cuts the message to the expected length. A message that is shorter stays
        // as it is and simply compares unequal; the full text is printed on failure.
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
    // The parts are compared separately because the joined text would look the same if the path
    // had slipped into the file name or the reason.
    EXPECT_EQ(result.problems[0],
              (LoadProblem{Resources::FilePath("Prefabs/Probe/Probe"), "/children/0/components/0/speed",
                           "expected a number, found \"fast\""}));
}

TEST_F(ContentErrors, EveryProblemOfAFileIsReportedAndLogged) {
    WriteResource("Prefabs/Probe/Probe",
                  R"({"components": [{"$type": "TestProbe", "speed": "fast", "count": true}],
        "children": [{"components": [{"$type": "Nope"}]}]})");
    // Load returns null and writes the problems to the log, whereas TryLoad hands them back.
    // Reading goes on after the first fault: two bad fields and an unknown type in a child make
    // three log entries.
    EXPECT_EQ(Resources::Load<GameObject>("Prefabs/Probe/Probe"), nullptr);
    EXPECT_EQ(log.Count("Prefabs/Probe/Probe.json: ", spdlog::level::err), 3);
    EXPECT_TRUE(log.Contains("/components/0/count: expected an int, found true"));
    EXPECT_TRUE(log.Contains("/children/0/components/0/$type: unknown component type \"Nope\""));
    EXPECT_EQ(Probe::alive, 0);
}

TEST_F(ContentErrors, UnsafeResourcePathsAreRefused) {
    // Lies one level above the resources folder, exactly where "../secret" would lead. The load
    // must therefore be refused for its path, not fail because nothing is there.
    Write("secret.json", R"({"name": "outside"})");
    for (const char* path : {"../secret", "/etc/passwd", "Prefabs//X", "Prefabs/./X", "a\\b", ""}) {
        SCOPED_TRACE(path);
        LoadResult result = Resources::TryLoad(path);
        EXPECT_FALSE(result.ok());
        EXPECT_NE(result.ErrorText().find("is not a path inside the content folder"), std::string::npos);
    }
}

TEST_F(ContentErrors, MalformedJsonPointsAtTheTokenThatBreaksIt) {
    struct Case {
        const char* what;
        // A std::string, because several inputs are built at run time, one of them over a mebibyte
        // long.
        std::string text;
        std::string expected; // the start of the only error
    };
    // The fill constructor of std::string repeats a single char, which cannot express a character
    // of two bytes.
    auto repeat = [](const std::string& text, int times) {
        std::string repeated;
        for (int i = 0; i < times; ++i)
            repeated += text;
        return repeated;
    };
    // Positions point at the start of the offending token, not where the parser gave up: the
    // string of 200000 backslashes is reported at column 4, where its quote opens. That count is
    // even, so the backslashes pair up and the last quote really closes the string. Quoted tokens
    // are cut at 40 bytes: an opening quote and 39 letters z, or a quote and 19 two-byte
    // characters, which make 39 bytes, since a twentieth would not fit.
    const Case cases[] = {
        {"a missing comma: the next token", "{\"a\": 1\n  \"b\": 2}",
         "x.json:2:3: malformed JSON: syntax error"},
        {"cut short: past the end", "{\"a\": [1, 2", "x.json:1:12: malformed JSON: syntax error"},
        {"a misspelt literal", "{\"name\": tru}",
         "x.json:1:10: malformed JSON: syntax error while parsing value - invalid literal"},
        {"a sign without digits", "{\"a\": -}",
         "x.json:1:7: malformed JSON: syntax error while parsing value - invalid number"},
        {"a bad escape: the string", "{\"a\": \"x\\q\"}", "x.json:1:7: malformed JSON: syntax error"},
        {"a missing comma before a string of escapes", "[1 \"" + std::string(200000, '\\') + "\"]",
         "x.json:1:4: malformed JSON: syntax error"},
        {"a point without digits", "{\"a\": 1.}", "x.json:1:7: malformed JSON: syntax error"},
        // The library quotes the token it stopped in; a string left open would be the rest of the file.
        {"a string left open", "{\"a\": \"" + std::string(1 << 20, 'z'),
         "x.json:1:7: malformed JSON: syntax error while parsing value - invalid string: "
         "missing closing quote; last read: '\"zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz...'"},
        // Nineteen characters of two bytes and one byte of the twentieth fit: that byte is left out.
        {"cut within a character of two bytes", "[\"" + repeat("\u00e9", 100),
         "x.json:1:2: malformed JSON: syntax error while parsing value - invalid string: "
         "missing closing quote; last read: '\"" +
             repeat("\u00e9", 19) + "...'"},
        {"a number of a thousand digits", "[1" + std::string(1000, '0') + "]",
         "x.json:1:2: number out of range at /0: number overflow parsing "
         "'1000000000000000000000000000000000000000...'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadResult file = JsonFile::Parse(c.text, "x.json");
        ASSERT_EQ(file.problems.size(), 1u);
        EXPECT_EQ(file.problems[0].Text().substr(0, c.expected.size()), c.expected)
            << file.problems[0].Text();
        // Bounds the whole message, so that neither the mebibyte string nor the thousand-digit
        // number can flood the log.
        EXPECT_LT(file.problems[0].Text().size(), 250u);
    }
    const LoadResult missingComma = JsonFile::Parse("{\"a\": 1\n  \"b\": 2}", "x.json");
    ASSERT_EQ(missingComma.problems.size(), 1u);
    // Line and column are also kept as numbers, so a caller need not pick them out of the text.
    EXPECT_EQ(missingComma.problems[0].line, 2);
    EXPECT_EQ(missingComma.problems[0].column, 3);
}

TEST_F(ContentErrors, DuplicateKeysAreFoundAtAnyDepth) {
    // The path names the object that holds the repeated key, not the key itself: "y" occurs twice
    // in the second entry of "a", which gives /a/1.
    LoadResult file =
        JsonFile::Parse(R"({"a": [{"x": 1}, {"y": 1, "y": 2}], "a2": {"k": {"z": 0, "z": 1}}})", "d.json");
    EXPECT_EQ(file.Errors(), (std::vector<std::string>{"d.json: /a/1: duplicate key \"y\"",
                                                       "d.json: /a2/k: duplicate key \"z\""}));
    ASSERT_EQ(file.problems.size(), 2u);
    EXPECT_EQ(file.problems[1], (LoadProblem{"d.json", "/a2/k", "duplicate key \"z\""}));

    // Thousands of them: the first ones by name, the rest counted.
    std::string many = "{";
    // The first "k" is no duplicate, so 20000 keys make 19999 problems. Twenty are listed by name
    // and the last entry counts the other 19979, which is why 21 are expected.
    for (int i = 0; i < 20000; ++i)
        many += std::string(i ? "," : "") + "\"k\": 1";
    LoadResult crowded = JsonFile::Parse(many + "}", "m.json");
    ASSERT_EQ(crowded.problems.size(), 21u);
    EXPECT_EQ(crowded.problems[0].Text(), "m.json: /: duplicate key \"k\"");
    EXPECT_EQ(crowded.problems[20].Text(), "m.json: 19979 more duplicate keys");
}

TEST_F(ContentErrors, DeepNestingIsAnErrorWithItsPathInResourcesAndScenes) {
    // Far deeper than the limit, and deep enough that code descending by recursion without a limit
    // could run out of stack.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string limit = ": nested more than " + std::to_string(JsonFile::MaxNesting) + " levels deep";
    WriteResource("Prefabs/Deep/Deep", R"({"children": )" + deep + "}");
    LoadResult resource = Resources::TryLoad("Prefabs/Deep/Deep");
    ASSERT_EQ(resource.problems.size(), 1u);
    // Builds the path to the first value beyond the limit. The outer object is level 1 and each
    // path segment goes one level deeper, so MaxNesting segments reach level MaxNesting + 1. With
    // a limit of 3 the path would be /children/0/0.
    const std::string path = "/children" + [] {
        std::string zeros;
        for (std::size_t i = 1; i < JsonFile::MaxNesting; ++i)
            zeros += "/0";
        return zeros;
    }();
    EXPECT_EQ(resource.problems[0].Text(), Resources::FilePath("Prefabs/Deep/Deep") + ": " + path + limit);

    Write("scenes/Deep.json",
          R"({"objects": [{"components": [{"$type": "TestProbe", "speed": )" + deep + "}]}]}");
    Scene scene(-1, "Deep");
    // Scenes must hit the same limit as resources. Here the limit text and the file name are
    // looked for separately, which spares building the long path in between.
    SceneFileResult built = LoadSceneFile(scene, "Deep");
    ASSERT_EQ(built.problems.size(), 1u);
    EXPECT_NE(built.problems[0].Text().find(limit), std::string::npos)
        << built.problems[0].Text().substr(0, 200);
    EXPECT_EQ(built.problems[0].Text().substr(0, File("scenes/Deep.json").size()), File("scenes/Deep.json"));

    // Deep within the limit, a value of the wrong kind is described in a line.
    const std::size_t within = JsonFile::MaxNesting - 8;
    WriteResource("Prefabs/Probe/Probe", R"({"components": [{"$type": "TestProbe", "speed": )" +
                                             std::string(within, '[') + std::string(within, ']') + "}]}");
    LoadResult described = Resources::TryLoad("Prefabs/Probe/Probe");
    ASSERT_EQ(described.problems.size(), 1u);
    // The outermost list holds one entry, the next list. The message describes it by that count
    // instead of printing the whole nest.
    EXPECT_NE(described.problems[0].Text().find(
                  "/components/0/speed: expected a number, found a list of 1 entries"),
              std::string::npos)
        << described.ErrorText();
}
