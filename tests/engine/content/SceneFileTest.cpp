/*
 * Checks that scene files become live root objects all at once or not at all. Some tests register
 * a file under a build index and load it through SceneManager, which makes it the active scene and
 * wakes its objects; others call LoadSceneFile on a scene of their own to read the problems
 * directly. Probe's awake log shows what each object could see when it woke.
 */
#include "engine/content/Resources.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/content/ContentTest.h"
#include "tests/engine/content/ContentTestTypes.h"

using namespace engine;
using namespace contenttest;

namespace {

class SceneFiles : public ContentTest {};

// Two roots that refer to each other; a prefab copy as a third root.
const char* const Home = R"({"objects": [
  {"name": "Manager", "components": [{"$type": "TestProbe", "target": {"ref": "World/Spawn"}},
                                     {"$type": "TestMarker"}]},
  {"name": "World", "children": [
     {"name": "Spawn", "components": [{"$type": "TestProbe", "target": {"ref": "Manager"}}, {"$type": "TestMarker"}]}]},
  {"prefab": "Prefabs/Bot/Bot", "name": "Bot", "transform": {"position": [4, 0, 0]}}
]})";

} // namespace

// Manager and Spawn refer to each other across roots, so whichever is built first names an object
// that does not exist yet. References can therefore be set only after all objects are built, and
// Awake run only after that. The three markers are on Manager, Spawn and Bot; an Awake run too
// early would log a smaller count or a null target.
TEST_F(SceneFiles, AwakeRunsOnlyOnceTheWholeTreeAndItsReferencesExist) {
    WriteResource("Prefabs/Bot/Bot", R"({"components": [{"$type": "TestProbe", "target": {"ref": "Eye"}},
        {"$type": "TestMarker"}], "children": [{"name": "Eye"}]})");
    Write("scenes/Home.json", Home);
    RegisterSceneFile(0, "Home");
    SceneManager::LoadSceneImmediate(0);

    // Every Awake saw its reference set and every marker of every root already active.
    EXPECT_EQ(Probe::awakeLog,
              (std::vector<std::string>{"Manager target=Spawn markers=3", "Spawn target=Manager markers=3",
                                        "Bot target=Eye markers=3"}));
    Scene& scene = SceneManager::GetActiveScene();
    EXPECT_EQ(scene.name(), "Home");
    ASSERT_EQ(scene.rootCount(), 3);
    GameObject* bot = scene.GetRootGameObjects()[2];
    EXPECT_EQ(bot->transform().position(), Vector3(4, 0, 0));
    // Eye must be the child of the copy in the scene, not the one in the bot's template.
    EXPECT_EQ(bot->GetComponent<Probe>()->target.get(), &bot->transform().Find("Eye")->gameObject());
    EXPECT_TRUE(bot->activeInHierarchy());
}

// One bad reference in the first object rejects the whole file: the second object is valid, yet it
// is not added either, and nothing wakes.
TEST_F(SceneFiles, BrokenSceneFileAddsNothingAndLogsItsErrors) {
    WriteResource("Prefabs/Bot/Bot", R"({"components": [{"$type": "TestProbe"}]})");
    Write("scenes/Home.json", R"({"objects": [
        {"name": "Manager", "components": [{"$type": "TestProbe", "target": {"ref": "Nowhere"}}]},
        {"prefab": "Prefabs/Bot/Bot"}]})");
    RegisterSceneFile(0, "Home");
    SceneManager::LoadSceneImmediate(0);

    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0);
    EXPECT_TRUE(Probe::awakeLog.empty());
    // Exactly one line at error level is expected, so a problem logged twice would fail as well.
    EXPECT_EQ(log.Count(SceneFilePath("Home") +
                            ": /objects/0/components/0/target: no root object named \"Nowhere\"",
                        spdlog::level::err),
              1);
    // Only the bot template is alive; the scene's two probes are gone.
    EXPECT_EQ(Probe::alive, 1);
}

TEST_F(SceneFiles, FileProblemsAreReported) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The third case has two roots named A; the loader must report the ambiguity and not quietly
    // take the first.
    const Case cases[] = {
        {R"({"objects": {}})", ": /objects: expected a list of objects, found an object"},
        {R"({"objects": [], "fog": true})", ": /fog: a scene file has no key \"fog\" (keys: objects)"},
        {R"({"objects": [{"name": "A"}, {"name": "A"}, {"name": "B", "components": [
            {"$type": "TestProbe", "target": {"ref": "A"}}]}]})",
         ": /objects/2/components/0/target: reference \"A\" is ambiguous: 2 root objects are named \"A\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Write("scenes/Bad.json", c.text);
        // Each case gets a new scene, so the root count below speaks for that case alone.
        Scene scene(-1, "Bad");
        SceneFileResult result = LoadSceneFile(scene, "Bad");
        ASSERT_FALSE(result.ok());
        const std::string expected = SceneFilePath("Bad") + c.expected;
        EXPECT_EQ(result.problems.front().Text().substr(0, expected.size()), expected)
            << result.problems.front().Text();
        EXPECT_EQ(scene.rootCount(), 0);
    }
    // Here the whole error list is compared: a missing file gives exactly one message and no
    // follow-up errors.
    Scene scene(-1, "Missing");
    EXPECT_EQ(LoadSceneFile(scene, "Missing").Errors(),
              (std::vector<std::string>{SceneFilePath("Missing") + ": file not found"}));
}

TEST_F(SceneFiles, LoadingAndUnloadingALargeSceneIsLinear) {
    // Many roots, each with a component and a child: work that grows with the square of the roots
    // (each one searched for or moved past every other) would show in the count.
    constexpr int Roots = 10000;
    std::string text = R"({"objects": [)";
    // The comma goes before every entry but the first, as JSON allows none at the end.
    for (int i = 0; i < Roots; ++i)
        text += std::string(i ? "," : "") + R"({"name": "Root)" + std::to_string(i) +
                R"(", "components": [{"$type": "TestMarker"}], "children": [{"name": "Child"}]})";
    Write("scenes/Big.json", text + "]}");
    RegisterSceneFile(0, "Big");
    // Loading this empty scene is what unloads the big one.
    SceneManager::RegisterScene(1, "Empty", [](Scene&) {});

    // siblingWork is a running total, so each phase is measured as a difference. Counting steps
    // instead of time keeps the result independent of the machine's speed.
    const unsigned long long before = Transform::siblingWork();
    SceneManager::LoadSceneImmediate(0);
    const unsigned long long loaded = Transform::siblingWork();
    const std::vector<GameObject*> roots = SceneManager::GetActiveScene().GetRootGameObjects();
    ASSERT_EQ(roots.size(), static_cast<std::size_t>(Roots));
    // Refs are kept because they turn null when their objects are destroyed; the raw pointers in
    // roots may not be used after the unload.
    const Ref<GameObject> first = roots.front(), last = roots.back();
    EXPECT_EQ(last->name(), "Root9999");
    // The limit is 4 x 10000 = 40000 steps. Passing each root by all the others would take about
    // 100 million, so quadratic work cannot slip under it.
    EXPECT_LE(loaded - before, 4ull * Roots) << "loading";
    SceneManager::LoadSceneImmediate(1);
    EXPECT_FALSE(first);
    EXPECT_FALSE(last);
    EXPECT_LE(Transform::siblingWork() - loaded, 4ull * Roots) << "unloading";
}
