#pragma once

#include "engine/content/AssetRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/ui/Sprite.h"

#include <cstdint>

namespace floatfall {

/// One arena: a record inside GameResource's `mapDatas`, owned by the asset.
class MapData : public engine::Object {
public:
    /// Selects the camera rule and the bots' jump rule.
    enum class Type : std::int32_t { Circle = 0, Train = 1, Square = 2 };

    Type type = Type::Circle;
    /// Arena badge for the level-progress strip.
    engine::Sprite icon;
    /// The whole arena (platforms, water, hazards, spawn points), loaded when the arena is built.
    engine::AssetRef<engine::GameObject> model;
    /// Designer setting that nothing reads: fog is applied for every arena.
    bool fogEnable = true;
    /// Fog colour, also the camera's clear colour.
    engine::Color fogColor{1.f, 1.f, 1.f, 1.f};
    /// Distances at which linear fog begins and is complete (world units).
    float start = 0.f;
    float end = 100.f;
    engine::MaterialHandle skybox;
    /// Sort key of GameResource::SortMap.
    int index = 0;
};

} // namespace floatfall

ENGINE_ENUM_NAMES(floatfall::MapData::Type, {floatfall::MapData::Type::Circle, "Circle"},
                  {floatfall::MapData::Type::Train, "Train"}, {floatfall::MapData::Type::Square, "Square"});
