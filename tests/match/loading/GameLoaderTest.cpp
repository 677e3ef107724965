/*
 * Checks how the loader turns the current level and a list of spawn points into hidden bots. Load
 * removes the points it uses from the caller's list, so the length left over shows how many were
 * taken. The number of bots is the smaller of what the level wants and what the points allow.
 */
#include "match/loading/GameLoader.h"

#include "framework/settings/Settings.h"
#include "tests/support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

using floatfall::GameLoader;
using tarvix::common::Settings;

namespace {

/// A level loader with a plain bot template and `count` spawn points 10 m apart.
class Loader : public testsupport::EngineTest {
protected:
    std::vector<engine::Ref<engine::GameObject>> Points(int count) {
        std::vector<engine::Ref<engine::GameObject>> points;
        for (int i = 0; i < count; ++i) {
            engine::GameObject* p = engine::GameObject::Create("Spawn" + std::to_string(i));
            // The 10 m spacing lets a test tell from a bot's x which point it came from, which
            // works while the loader's offset stays below 5 m.
            p->transform().SetPosition({10.f * i, 1.f, -4.f});
            points.emplace_back(p);
        }
        return points;
    }
    GameLoader& MakeLoader() {
        auto* loader = engine::GameObject::Create("LevelLoader")->AddComponent<GameLoader>();
        loader->content = engine::GameObject::Create("Content");
        loader->characterPrefab = engine::AssetRef<engine::GameObject>("Prefabs/Bot/Bot");
        return *loader;
    }
};

TEST_F(Loader, BotsByLevelAndSpawnPoints) {
    // Levels 0 and 4 want 3 bots, level 5 wants 12. Level 9 with 7 points gives 7, and an empty
    // list gives no bots.
    const struct {
        int level, points, bots;
    } cases[] = {{0, 12, 3}, {4, 12, 3}, {5, 12, 12}, {9, 7, 7}, {5, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.points));
        Settings::SetCurrentLevel(c.level);
        GameLoader& loader = MakeLoader();
        auto points = Points(c.points);
        const auto bots = loader.Load(points);
        EXPECT_EQ(static_cast<int>(bots.size()), c.bots);
        EXPECT_EQ(static_cast<int>(points.size()), c.points - c.bots); // used points leave the list
    }
}

TEST_F(Loader, EachBotStandsHiddenAboveItsOwnPoint) {
    Settings::SetCurrentLevel(6);
    GameLoader& loader = MakeLoader();
    auto points = Points(12);
    const auto bots = loader.Load(points);
    std::set<int> used;
    for (const auto& bot : bots) {
        const engine::Vector3 p = bot->transform().position();
        // Rounding undoes the sideways offset: x = 30.4 gives 3.04 and so point 3. The insert
        // below fails if that point was already seen.
        const int point = static_cast<int>(std::lround(p.x / 10.f));
        EXPECT_TRUE(used.insert(point).second) << "two bots on point " << point;
        EXPECT_LE(std::abs(p.x - 10.f * point), loader.offset);
        EXPECT_LE(std::abs(p.z + 4.f), loader.offset);
        // The points lie at y = 1, so each bot must hang exactly 0.5 m above its own.
        EXPECT_FLOAT_EQ(p.y, 1.5f);
        EXPECT_FALSE(bot->activeSelf());
        EXPECT_EQ(bot->transform().parent(), &loader.content->transform());
    }
}

TEST_F(Loader, TooFewPointsGiveFewerBotsAndAnError) {
    // No level is set here; the 3 in the expected message is what the starting level asks for.
    GameLoader& loader = MakeLoader();
    auto points = Points(2);
    EXPECT_EQ(loader.Load(points).size(), 2u);
    EXPECT_TRUE(log.Contains("3 bots wanted, the arena has 2 spawn points"));
}

} // namespace
