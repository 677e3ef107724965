#include "match/game/Game.h"
#include "match/hazards/ObjectMove.h"
#include "match/hazards/PlatformController.h"
#include "match/hazards/PlatformTrain.h"
#include "match/hazards/WeaponRotation.h"
#include "match/hazards/WeaponSquareMove.h"
#include "match/loading/UserPoints.h"
#include "match/resources/GameResource.h"

#include "tests/support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

#include <string>

using namespace floatfall;

namespace {

/// Each shipped arena, built at the origin as the level loader builds it.
class ArenaContentTest : public testsupport::EngineTest, public ::testing::WithParamInterface<MapData::Type> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameResource* resources = GameResource::Instance();
        ASSERT_NE(resources, nullptr);
        for (const auto& map : resources->mapDatas)
            if (map->type == GetParam()) mapData = map.get();
        ASSERT_NE(mapData, nullptr);
        engine::GameObject* prefab = mapData->model.Get();
        ASSERT_NE(prefab, nullptr) << mapData->model.path();
        arena = engine::Instantiate(*prefab, engine::InstantiateDesc{});
        Frames(1);
    }
    /// Something of the platform layer lies straight below `point`.
    static bool Deck(const engine::Vector3& point) {
        return engine::Physics::Raycast(point + engine::Vec3::up, engine::Vec3::down, 5.f, 1 << 8);
    }

    MapData* mapData = nullptr;
    engine::GameObject* arena = nullptr;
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

std::string ArenaName(const ::testing::TestParamInfo<MapData::Type>& info) {
    switch (info.param) {
    case MapData::Type::Circle:
        return "Circle";
    case MapData::Type::Train:
        return "Train";
    case MapData::Type::Square:
        return "Square";
    }
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(Shipped, ArenaContentTest,
                         ::testing::Values(MapData::Type::Circle, MapData::Type::Train,
                                           MapData::Type::Square),
                         ArenaName);
INSTANTIATE_TEST_SUITE_P(Shipped, ScatterRoomTest,
                         ::testing::Values(MapData::Type::Train, MapData::Type::Square), ArenaName);

} // namespace
