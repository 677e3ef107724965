#pragma once

#include "match/resources/GameResource.h"

#include "framework/events/EventDispatcher.h"
#include "framework/settings/Settings.h"
#include "tests/support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

#include <string>
#include <tuple>

namespace arenatest {

/// A shipped arena, built at the origin as the level loader builds it.
class ArenaFixture : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tarvix::common::EventDispatcher::ClearAll();
    }
    void TearDown() override {
        tarvix::common::EventDispatcher::ClearAll();
        EngineTest::TearDown();
    }

    /// Builds the arena of `type` as a match finds it at the stored level counter `level` (later
    /// levels add blades).
    void Build(floatfall::MapData::Type type, int level) {
        tarvix::common::Settings::SetCurrentLevel(level);
        floatfall::GameResource* resources = floatfall::GameResource::Instance();
        ASSERT_NE(resources, nullptr);
        for (const auto& map : resources->mapDatas)
            if (map->type == type) mapData = map.get();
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

    floatfall::MapData* mapData = nullptr;
    engine::GameObject* arena = nullptr;
};

inline std::string ArenaName(const ::testing::TestParamInfo<floatfall::MapData::Type>& info) {
    switch (info.param) {
    case floatfall::MapData::Type::Circle:
        return "Circle";
    case floatfall::MapData::Type::Train:
        return "Train";
    case floatfall::MapData::Type::Square:
        return "Square";
    }
    return "Unknown";
}

/// An arena at a stored level counter.
using Tier = std::tuple<floatfall::MapData::Type, int>;

inline std::string TierName(const ::testing::TestParamInfo<Tier>& info) {
    return ArenaName({std::get<0>(info.param), info.index}) + "AtLevel" +
           std::to_string(std::get<1>(info.param) + 1);
}

} // namespace arenatest
