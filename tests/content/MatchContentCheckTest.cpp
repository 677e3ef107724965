/*
 * Copies the shipped content into a temporary folder, damages one JSON file there and asserts what
 * the content check reports. SetUp makes the copy, Edit rewrites a file inside it and Errors runs
 * the check over the folder and joins its messages into one text. The last test goes past the
 * check and loads the Match scene from the damaged copy, to see the running game stay idle instead
 * of crashing.
 */
#include "tests/support/EngineTest.h"

#include "match/game/Game.h"

#include "framework/manager/GameManager.h"

#include "engine/content/ContentCheck.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

/// A copy of the shipped content in which one file is broken the way a case says.
class MatchContentCheck : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id keeps test processes running side by side out of each other's copy.
        // Leftovers under the same name go first, because a plain recursive copy fails on files
        // that already exist.
        dir = fs::temp_directory_path() / ("floatfall-match-content-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::copy(FLOATFALL_CONTENT_DIR, dir, fs::copy_options::recursive);
    }
    void TearDown() override {
        fs::remove_all(dir);
        EngineTest::TearDown();
    }
    void Edit(const std::string& file, const std::function<void(nlohmann::json&)>& change) {
        const fs::path path = dir / file;
        // The input stream is a temporary that closes with this statement, so the document is
        // wholly in memory before the same path is opened again and truncated for writing.
        nlohmann::json json = nlohmann::json::parse(std::ifstream(path));
        change(json);
        std::ofstream(path) << json.dump(2);
    }
    std::string Errors() {
        std::string all;
        for (const std::string& e : engine::CheckContent(dir.string()).errors)
            all += e + "\n";
        return all;
    }
    fs::path dir;
};

const char* const Arena = "resources/Prefabs/Arenas/CircleArena/CircleArena.json";
const char* const Bot = "resources/Prefabs/Bot/Bot.json";
const char* const Scene = "scenes/Match.json";

/// Removes the component of `type` from a prefab root's list.
void DropComponent(nlohmann::json& node, const std::string& type) {
    auto& list = node["components"];
    for (auto it = list.begin(); it != list.end(); ++it)
        if ((*it)["$type"] == type) {
            // Erasing invalidates the iterator, so the function returns at once; a second
            // component of the same type would stay.
            list.erase(it);
            return;
        }
}

TEST_F(MatchContentCheck, TheShippedContentPasses) {
    EXPECT_EQ(Errors(), "");
}

TEST_F(MatchContentCheck, BrokenMatchContentIsNamedWithFileAndPath) {
    const struct {
        const char* file;
        std::function<void(nlohmann::json&)> breakIt;
        const char* expected;
    } cases[] = {
        {Arena, [](auto& j) { DropComponent(j, "UserPoints"); }, "CircleArena.json: the arena"},
        {Arena,
         [](auto& j) {
             // Index 0 relies on UserPoints being the first component of the arena's root.
             j["components"][0]["points"] = {{{"ref", "Points/Spawn0"}}, {{"ref", "Points/Spawn1"}}};
         },
         "CircleArena.json: CircleArena: UserPoints/points: 2 spawn points, fewer than the 3 bots"},
        {Arena, [](auto& j) { j["components"][0].erase("playerPoint"); },
         "UserPoints/playerPoint is not set"},
        {Bot, [](auto& j) { DropComponent(j, "TakeHit"); }, "Bot.json): the character has no TakeHit"},
        {Bot, [](auto& j) { j.erase("active"); }, "Bot.json): the bot template must be stored inactive"},
        {Scene,
         [](auto& j) {
             // The whole object is replaced, so its components go, while the name and tag stay and
             // the error can still name Player.
             for (auto& o : j["objects"])
                 if (o.value("name", "") == "Player") o = {{"name", "Player"}, {"tag", "Player"}};
         },
         "Match.json: GameManager/Game: Game.player (Player): the character has no"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        Edit(c.file, c.breakIt);
        EXPECT_NE(Errors().find(c.expected), std::string::npos) << Errors();
        // Each case needs a fresh copy, or the faults of earlier cases would pile up in it. The
        // last SetUp leaves a fixture for the framework's own TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(MatchContentCheck, AnArenaWithoutUserPointsLeavesTheMatchUnstartedWithoutACrash) {
    Edit(Arena, [](auto& j) { DropComponent(j, "UserPoints"); });
    engine::Application::SetContentDirectory(dir.string());
    engine::RegisterSceneFile(1, "Match");
    engine::SceneManager::LoadSceneImmediate(1);
    Frames(300);
    EXPECT_TRUE(log.Contains("has no UserPoints: the match cannot start"));
    ASSERT_NE(floatfall::Game::Instance(), nullptr);
    EXPECT_TRUE(floatfall::Game::Instance()->characterCaches.empty());
    EXPECT_TRUE(tarvix::common::GameManager::Instance()->IsState(tarvix::common::GameState::None));
}

} // namespace
