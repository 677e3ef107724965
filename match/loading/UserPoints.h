#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <vector>

namespace floatfall {

/// Where an arena puts its characters: the bot spawn points and the player's start.
class UserPoints : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> points;
    engine::Ref<engine::GameObject> playerPoint;
};

} // namespace floatfall
