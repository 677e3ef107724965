/*
 * Copies each .json file of a folder fixed at compile time into the test's own content folder,
 * under the one name Crash, and runs it through the resource loader and then the scene loader,
 * expecting both to refuse it.
 */
#include "engine/content/Resources.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Scene.h"
#include "tests/engine/content/ContentTest.h"

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace engine;

namespace {
class CrashRegressions : public contenttest::ContentTest {};
} // namespace

// Every input that once crashed the loader is now a list of errors naming its file, as a resource and
// as a scene file alike.
TEST_F(CrashRegressions, EachFormerCrashLoadsAsErrorsNamingItsFile) {
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(FLOATFALL_FUZZ_REGRESSIONS)) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++inputs;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};

        WriteResource("Crash", bytes);
        // The path Crash is reused for each input, so anything held from the previous one is
        // dropped before this load.
        Resources::UnloadAll();
        const LoadResult resource = Resources::TryLoad("Crash");
        EXPECT_FALSE(resource.ok());
        ASSERT_FALSE(resource.problems.empty());
        // rfind from position 0 can match only at the start, which makes this a starts-with test.
        EXPECT_EQ(resource.problems[0].Text().rfind(Resources::FilePath("Crash"), 0), 0u)
            << resource.problems[0].Text().substr(0, 300);

        Write("scenes/Crash.json", bytes);
        Scene scene(-1, "Crash");
        const SceneFileResult built = LoadSceneFile(scene, "Crash");
        EXPECT_FALSE(built.ok());
        ASSERT_FALSE(built.problems.empty());
        EXPECT_EQ(built.problems[0].Text().rfind(File("scenes/Crash.json"), 0), 0u)
            << built.problems[0].Text().substr(0, 300);
        EXPECT_EQ(scene.rootCount(), 0);
    }
    // With an empty folder the loop would check nothing and pass; this turns that into a failure.
    EXPECT_GE(inputs, 6);
}
