/*
 * Maps an event key to its name by using the key's value as an index into a fixed table.
 */
#include "framework/events/EventKey.h"

#include <iterator>

namespace tarvix::common {

const char* ToString(EventKey key) {
    // The order follows the enum values: LOAD_LEVEL, 23, is the last of 24 entries. A key inserted
    // in the enum needs its name at the same position, or later names shift.
    static const char* const names[] = {"OnApplicationPause", "OnApplicationResume",
                                        "OnCoinChanged",      "OnGemChanged",
                                        "MANAGER_INIT",       "MANAGER_LOSE",
                                        "MANAGER_REPLAY",     "MANAGER_NEXT",
                                        "MANAGER_STARTGAME",  "MANAGER_WIN",
                                        "MANAGER_REVIVE",     "SFX_CHANGE",
                                        "SOUND_CHANGE",       "USE_CHARACTER",
                                        "UNLOCK_CHARACTER",   "OPEN_SHOP",
                                        "CLOSE_SHOP",         "CHARACTER_DIE",
                                        "ADD_LEADERBOARD",    "BEGIN",
                                        "ADD_CHARACTER",      "SHIELD",
                                        "SHIELD_BLADE",       "LOAD_LEVEL"};
    const auto i = static_cast<int>(key);
    // An integer cast to EventKey can lie outside the table: -1 and 24 both give "Unknown".
    return i >= 0 && i < static_cast<int>(std::size(names)) ? names[i] : "Unknown";
}

} // namespace tarvix::common
