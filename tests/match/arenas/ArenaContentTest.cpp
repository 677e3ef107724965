#include "match/game/Game.h"
#include "match/jumping/CharacterJump.h"
#include "match/hazards/ObjectMove.h"
#include "match/hazards/PlatformController.h"
#include "match/hazards/PlatformTrain.h"
#include "match/hazards/WeaponRotation.h"
#include "match/hazards/WeaponSquareMove.h"
#include "match/loading/UserPoints.h"
#include "match/resources/GameResource.h"

#include "framework/settings/Settings.h"
#include "tests/match/arenas/ArenaFixture.h"
#include "tests/support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>

using namespace floatfall;
using arenatest::ArenaFixture;
using arenatest::ArenaName;
using arenatest::TierName;

namespace {

class ArenaContentTest : public ArenaFixture, public ::testing::WithParamInterface<MapData::Type> {
protected:
    void SetUp() override {
        ArenaFixture::SetUp();
        Build(GetParam(), 0);
    }
};

TEST_P(ArenaContentTest, OffersTwelveSpawnPointsOnTheDeck) {
    auto* points = arena->GetComponentInChildren<UserPoints>(true);
    ASSERT_NE(points, nullptr);
    EXPECT_GE(points->points.size(), 12u);
    ASSERT_TRUE(points->playerPoint);
    EXPECT_TRUE(Deck(points->playerPoint->transform().position()));
    for (const auto& point : points->points) {
        ASSERT_TRUE(point);
        EXPECT_TRUE(Deck(point->transform().position())) << point->name();
    }
}

/// The arenas whose decks leave room for the loader's scatter around every point.
class ScatterRoomTest : public ArenaContentTest {};

TEST_P(ScatterRoomTest, BotsLandOnTheDeckWhereverTheyScatter) {
    auto* points = arena->GetComponentInChildren<UserPoints>(true);
    ASSERT_NE(points, nullptr);
    // The level loader scatters a bot up to 1.5 units on each axis around its point; a character
    // is about 0.4 wide on either side of that.
    constexpr float Reach = 1.5f + 0.4f;
    for (const auto& point : points->points) {
        const engine::Vector3 p = point->transform().position();
        for (float dx : {-Reach, 0.f, Reach})
            for (float dz : {-Reach, 0.f, Reach})
                EXPECT_TRUE(Deck(p + engine::Vector3(dx, 0.f, dz)))
                    << point->name() << " at " << dx << "," << dz;
    }
}

/// The world-space top of a box collider, active or not (train templates wait inactive).
float Top(const engine::BoxCollider& box) {
    const engine::Transform& t = box.transform();
    const engine::Vector3 half = box.size * 0.5f;
    float top = -1e9f;
    for (float x : {-1.f, 1.f})
        for (float y : {-1.f, 1.f})
            for (float z : {-1.f, 1.f})
                top = std::max(top, t.TransformPoint(box.center + half * engine::Vector3(x, y, z)).y);
    return top;
}

/// Height above its take-off of a standing jump of the character template at `path`. A bot always
/// jumps with the vertical part 2; the player with its template's own.
float JumpApex(const std::string& path, bool player) {
    const auto* prefab = engine::Resources::Load<engine::GameObject>(path);
    if (!prefab) return 0.f;
    const auto* jump = prefab->GetComponent<CharacterJump>();
    const auto* body = prefab->GetComponent<engine::Rigidbody>();
    if (!jump || !body) return 0.f;
    const float speed = (player ? jump->jump.y : 2.f) * jump->jumpForce / body->mass;
    return speed * speed / (2.f * -engine::Physics::gravity().y);
}

TEST_P(ArenaContentTest, AStandingJumpClearsEveryHazard) {
    // The decks lie at height 0; whatever kills on contact passes under a standing jump of the
    // player and of every bot with room to spare, or jumping would be no defence.
    constexpr float Margin = 0.15f;
    const float player = JumpApex("Prefabs/Player/Player", true);
    const float bot = JumpApex("Prefabs/Bot/Bot", false);
    ASSERT_GT(player, 0.f);
    ASSERT_GT(bot, 0.f);
    int hazards = 0;
    for (const engine::BoxCollider* box : arena->GetComponentsInChildren<engine::BoxCollider>(true)) {
        const engine::GameObject& o = box->gameObject();
        if (!o.CompareTag("Weapon") && !o.CompareTag("TrapTrain")) continue;
        ++hazards;
        const float top = Top(*box);
        EXPECT_LE(top + Margin, player) << o.name() << " top " << top << ", the player's jump " << player;
        EXPECT_LE(top + Margin, bot) << o.name() << " top " << top << ", a bot's jump " << bot;
    }
    EXPECT_GT(hazards, 0);
}

/// The level loader's scatter around a spawn point, as the match scene sets it.
float LoaderScatter() {
    std::ifstream file(std::string(FLOATFALL_CONTENT_DIR) + "/scenes/Match.json");
    const nlohmann::json scene = nlohmann::json::parse(file, nullptr, false);
    float scatter = -1.f;
    const std::function<void(const nlohmann::json&)> look = [&](const nlohmann::json& node) {
        if (node.is_object()) {
            if (node.value("$type", "") == "GameLoader" && node.contains("offset"))
                scatter = node["offset"].get<float>();
            for (const auto& [key, value] : node.items())
                look(value);
        } else if (node.is_array()) {
            for (const auto& value : node)
                look(value);
        }
    };
    look(scene);
    return scatter;
}

/// Each arena at each level tier, with the blades that tier adds.
class SpawnClearTest : public ArenaFixture, public ::testing::WithParamInterface<arenatest::Tier> {};

TEST_P(SpawnClearTest, NoOneWaitsInsideAHazard) {
    Build(std::get<0>(GetParam()), std::get<1>(GetParam()));
    auto* points = arena->GetComponentInChildren<UserPoints>(true);
    ASSERT_NE(points, nullptr);
    // Hazards rest while the waiting room lasts. A bot lands anywhere within the loader's scatter
    // on each axis around its point, 0.4 wide on either side and 1.8 tall; the player stands on
    // its own point. A tenth of a metre more keeps a blade's edge off them.
    const float scatter = LoaderScatter();
    ASSERT_GT(scatter, 0.f);
    constexpr int Hazards = (1 << 12) | (1 << 13);
    const auto clear = [&](engine::Vector3 at, float scatter) {
        const float half = scatter + 0.4f + 0.1f;
        return engine::Physics::OverlapBox(at + engine::Vector3(0.f, 0.95f, 0.f),
                                           engine::Vector3(half, 0.9f, half), engine::QuaternionIdentity,
                                           Hazards)
            .empty();
    };
    EXPECT_TRUE(clear(points->playerPoint->transform().position(), 0.f)) << "the player's point";
    for (const auto& point : points->points)
        EXPECT_TRUE(clear(point->transform().position(), scatter)) << point->name();
    // A bot jumps at whatever hazard enters its jump sensor, whether the match has started or not:
    // a resting hazard inside the sensor of a bot that has just landed makes it leap into it.
    const auto* bot = engine::Resources::Load<engine::GameObject>("Prefabs/Bot/Bot");
    ASSERT_NE(bot, nullptr);
    const engine::Transform* sensorObject = bot->transform().Find("JumpSensor");
    ASSERT_NE(sensorObject, nullptr);
    const auto* sensor = sensorObject->gameObject().GetComponent<engine::SphereCollider>();
    ASSERT_NE(sensor, nullptr);
    for (const auto& point : points->points)
        for (float dx = -scatter; dx <= scatter + 1e-3f; dx += scatter / 2.f)
            for (float dz = -scatter; dz <= scatter + 1e-3f; dz += scatter / 2.f) {
                const engine::Vector3 landed = point->transform().position() + engine::Vector3(dx, 0.1f, dz);
                EXPECT_TRUE(
                    engine::Physics::OverlapSphere(landed + sensor->center, sensor->radius + 0.1f, Hazards)
                        .empty())
                    << point->name() << " at " << dx << "," << dz
                    << ": a resting hazard within jump-sensor reach";
            }
    // Two bots that land touching would bump each other before the start.
    for (std::size_t i = 0; i < points->points.size(); ++i)
        for (std::size_t j = i + 1; j < points->points.size(); ++j) {
            const engine::Vector3 d =
                points->points[i]->transform().position() - points->points[j]->transform().position();
            EXPECT_TRUE(std::abs(d.x) >= 2.f * (scatter + 0.4f) || std::abs(d.z) >= 2.f * (scatter + 0.4f))
                << points->points[i]->name() << " and " << points->points[j]->name();
        }
}

TEST_P(ArenaContentTest, HasItsFogSkyAndBadge) {
    EXPECT_LT(mapData->start, mapData->end);
    EXPECT_TRUE(mapData->skybox);
    EXPECT_TRUE(mapData->icon);
    EXPECT_FALSE(mapData->icon.placeholder());
}

TEST_P(ArenaContentTest, ItsHazardsAreWiredForTheirKind) {
    // Everything that kills carries the tag the characters react to, on the layer that hits them.
    std::vector<WeaponRotation*> blades = arena->GetComponentsInChildren<WeaponRotation>(true);
    std::vector<WeaponSquareMove*> saws = arena->GetComponentsInChildren<WeaponSquareMove>(true);
    auto* trains = arena->GetComponentInChildren<PlatformTrain>(true);
    auto* sinking = arena->GetComponentInChildren<PlatformController>(true);
    switch (GetParam()) {
    case MapData::Type::Circle:
        EXPECT_FALSE(blades.empty());
        break;
    case MapData::Type::Train:
        ASSERT_NE(trains, nullptr);
        EXPECT_TRUE(trains->navMeshBuilder);
        EXPECT_GT(trains->timeMin, 0.f);
        EXPECT_LE(trains->timeMin, trains->timeMax);
        ASSERT_FALSE(trains->traps.empty());
        for (const auto& trap : trains->traps) {
            ASSERT_TRUE(trap);
            EXPECT_FALSE(trap->activeSelf()) << trap->name() << " is a template";
            EXPECT_TRUE(trap->CompareTag("TrapTrain")) << trap->name();
            EXPECT_EQ(trap->layer(), 13) << trap->name();
            auto* move = trap->GetComponent<ObjectMove>();
            ASSERT_NE(move, nullptr) << trap->name();
            EXPECT_TRUE(move->destroy);
            EXPECT_GT(move->moveSpeed, 0.f);
            EXPECT_GE(trap->transform().localPosition().x, move->maxX - 0.01f) << "starts off the deck";
        }
        break;
    case MapData::Type::Square:
        ASSERT_FALSE(saws.empty());
        for (WeaponSquareMove* saw : saws) {
            EXPECT_TRUE(saw->CompareTag("Weapon"));
            EXPECT_EQ(saw->gameObject().layer(), 12);
            EXPECT_TRUE(saw->main);
            EXPECT_GE(saw->targets.size(), 4u);
            EXPECT_GT(saw->moveSpeed, 0.f);
        }
        break;
    }
    if (GetParam() != MapData::Type::Circle) {
        // Some platforms sink, never all of them.
        ASSERT_NE(sinking, nullptr);
        EXPECT_TRUE(sinking->navMeshBuilder);
        ASSERT_FALSE(sinking->platforms.empty());
        engine::Transform* deck = arena->transform().Find("Deck");
        ASSERT_NE(deck, nullptr);
        EXPECT_LT(static_cast<int>(sinking->platforms.size()), deck->childCount());
        for (const auto& platform : sinking->platforms) {
            ASSERT_TRUE(platform);
            EXPECT_TRUE(platform->CompareTag("Ground"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ArenaContentTest,
                         ::testing::Values(MapData::Type::Circle, MapData::Type::Train,
                                           MapData::Type::Square),
                         ArenaName);
// Level counters 0, 10 and 20: two blades, the third blade, the fourth.
INSTANTIATE_TEST_SUITE_P(Shipped, SpawnClearTest,
                         ::testing::Combine(::testing::Values(MapData::Type::Circle, MapData::Type::Train,
                                                              MapData::Type::Square),
                                            ::testing::Values(0, 10, 20)),
                         TierName);
INSTANTIATE_TEST_SUITE_P(Shipped, ScatterRoomTest,
                         ::testing::Values(MapData::Type::Train, MapData::Type::Square), ArenaName);

} // namespace
