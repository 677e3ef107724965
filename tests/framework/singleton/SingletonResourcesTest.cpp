/*
 * Tests singletons that build themselves from a JSON template when Instance() is first called. The
 * fixture writes two templates into a temporary content folder and loads an empty scene, while a
 * third type is registered without a template to exercise the failure. The lookup path comes from
 * the registered type name, so that name, the folder, the file and the "$type" entry must agree.
 */
#include "framework/singleton/SingletonResources.h"

#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "tests/support/EngineTest.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace tarvix::common;

namespace {

struct LoadedService : SingletonResources<LoadedService> {
    int awakes = 0;
    // Starts at 0, so a value of 4 can only have come from the template.
    int level = 0;
    void OnAwake() override { ++awakes; }
};
struct LoadedAliveService : SingletonResourcesAlive<LoadedAliveService> {};
struct NoTemplateService : SingletonResources<NoTemplateService> {};

class SingletonResourcesTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id keeps test processes running at the same time from deleting each other's
        // files.
        content =
            std::filesystem::temp_directory_path() / ("floatfall-singleton-" + std::to_string(::getpid()));
        Write("TestLoadedService",
              R"({"name": "Loaded", "components": [{"$type": "TestLoadedService", "level": 4}]})");
        Write("TestLoadedAliveService",
              R"({"name": "Alive", "components": [{"$type": "TestLoadedAliveService"}]})");
        engine::Application::SetContentDirectory(content.string());
        engine::SceneManager::RegisterScene(0, "Empty", [](engine::Scene&) {});
        engine::SceneManager::LoadSceneImmediate(0);
    }
    void TearDown() override {
        // The folder goes last, so the content stays on disk until the engine has been torn down.
        EngineTest::TearDown();
        std::filesystem::remove_all(content);
    }
    void Write(const std::string& name, const std::string& json) {
        const auto folder = content / "resources" / "Prefabs" / name;
        std::filesystem::create_directories(folder);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything loads it.
        std::ofstream(folder / (name + ".json")) << json;
    }
    std::filesystem::path content;
};

} // namespace

ENGINE_REGISTER_TYPE(LoadedService, "TestLoadedService") {
    // Ties the JSON key "level" to the member, which is how the template's 4 reaches it.
    type.Field("level", &LoadedService::level);
}
ENGINE_REGISTER_TYPE(LoadedAliveService, "TestLoadedAliveService") {}
ENGINE_REGISTER_TYPE(NoTemplateService, "TestNoTemplateService") {}

TEST_F(SingletonResourcesTest, LoadsItsTemplateFromTheRegisteredNamePathOnce) {
    EXPECT_EQ(LoadedService::PrefabPath(), "Prefabs/TestLoadedService/TestLoadedService");
    LoadedService* service = LoadedService::Instance();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->level, 4);
    EXPECT_EQ(service->awakes, 1);
    EXPECT_EQ(LoadedService::Instance(), service);
    EXPECT_EQ(engine::FindObjectsOfType<LoadedService>().size(), 1u);
}

TEST_F(SingletonResourcesTest, AMissingTemplateIsAnErrorAndNothingIsMade) {
    // The expected message names the class in brackets but builds the path from the registered
    // name, "TestNoTemplateService".
    EXPECT_EQ(NoTemplateService::Instance(), nullptr);
    EXPECT_EQ(
        log.Count(
            "[NoTemplateService] Wrong resources path: Prefabs/TestNoTemplateService/TestNoTemplateService!",
            spdlog::level::err),
        1);
}

TEST_F(SingletonResourcesTest, OnlyTheSurvivingKindOutlivesASceneLoad) {
    // The Ref turns false once its object is destroyed, where a raw pointer would dangle.
    engine::Ref<LoadedService> plain(LoadedService::Instance());
    LoadedAliveService* alive = LoadedAliveService::Instance();
    engine::SceneManager::LoadScene(0);
    Frames(1);
    EXPECT_FALSE(plain);
    EXPECT_EQ(LoadedAliveService::Instance(), alive);
    // Checks only for non-null, since a new instance may reuse the old address.
    EXPECT_NE(LoadedService::Instance(), nullptr);
}
