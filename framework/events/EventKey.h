#pragma once

#include <cstdint>

namespace tarvix::common {

/// The game-wide happenings; listeners are keyed by the integer value (shared with integer keys).
enum class EventKey : std::int32_t {
    OnApplicationPause = 0,
    OnApplicationResume = 1,
    OnCoinChanged = 2, // payload: the new balance (int)
    OnGemChanged = 3,
    MANAGER_INIT = 4,
    MANAGER_LOSE = 5,
    MANAGER_REPLAY = 6,
    MANAGER_NEXT = 7,
    MANAGER_STARTGAME = 8,
    MANAGER_WIN = 9,
    MANAGER_REVIVE = 10,
    SFX_CHANGE = 11,   // payload: the effects switch (bool)
    SOUND_CHANGE = 12, // payload: the music switch (bool)
    USE_CHARACTER = 13,
    UNLOCK_CHARACTER = 14,
    OPEN_SHOP = 15,
    CLOSE_SHOP = 16,
    CHARACTER_DIE = 17,
    ADD_LEADERBOARD = 18, // payload: the live leaderboard list (a pointer to it)
    BEGIN = 19,
    ADD_CHARACTER = 20,
    SHIELD = 21,
    SHIELD_BLADE = 22,
    LOAD_LEVEL = 23,
};

const char* ToString(EventKey key);

} // namespace tarvix::common
