#pragma once

#include "engine/core/EnumNames.h"

#include <cstdint>

namespace tarvix::common {

enum class GameState : std::int32_t {
    None = 0,    // no match running: after start-up and after Reload
    Playing = 1, // a match is running
    Win = 2,     // the match ended with the player as last survivor
    Lose = 3,    // the match ended with the player eliminated
};

} // namespace tarvix::common

ENGINE_ENUM_NAMES(tarvix::common::GameState, {tarvix::common::GameState::None, "None"},
                  {tarvix::common::GameState::Playing, "Playing"}, {tarvix::common::GameState::Win, "Win"},
                  {tarvix::common::GameState::Lose, "Lose"});
