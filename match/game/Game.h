#pragma once

#include "framework/manager/Manager.h"
#include "match/resources/CharacterData.h"
#include "match/resources/MapData.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <string>
#include <vector>

namespace floatfall {

class GameLoader;
class CountDownStart;

/// The match controller: one per match scene. Sets the match up on its first update (arena, bots,
/// player, fog and sky, shields, the elite to advance, the waiting room), keeps the alive list and
/// the leaderboard, ranks every death and decides the win; on the start, win and lose phases it
/// moves the level counter, pays the coins, plays the result sound, advances the elite progress and
/// reports the level to analytics.
class Game : public tarvix::common::Manager {
public:
    using CharacterList = std::vector<engine::Ref<engine::GameObject>>;

    /// The match controller of the root manager (asked again once the cached one is gone); null
    /// outside a match.
    static Game* Instance();

    engine::Ref<GameLoader> gameLoader;
    engine::Ref<CountDownStart> countDownStart;
    /// The bots spawned for this match, in spawn order (the waiting room shuffles it).
    CharacterList characterCaches;
    /// The alive list: characters that announced themselves and have not died, in that order.
    CharacterList characters;
    /// Eliminated characters in order of elimination, each once; the survivor last. The payload of
    /// ADD_LEADERBOARD is a `const CharacterList*` to this list.
    CharacterList leaderboard;
    engine::Ref<engine::GameObject> player;
    /// The elite character this match advances; null when every elite is earned.
    engine::Ref<CharacterData> currentEliteCharacter;
    /// The arena of this match.
    engine::Ref<MapData> mapData;
    /// Matches started since the process began.
    static inline int playAgainCount = 0;
    /// Characters in the match: spawned bots + 1.
    int allPlayer = 0;

    void Lose() override;
    void StartGame() override;
    void Win() override;

    /// Appends `c` to the alive list (no duplicate check) and broadcasts ADD_CHARACTER. A bot that
    /// is already on the leaderboard (cut down in the instant it was revealed, before it announced
    /// itself) stays out.
    void AddCharacter(engine::GameObject* c);
    /// A death: ranks `c` by the alive count before its removal, records it on the leaderboard,
    /// and, once the waiting room is over, when one character is left ranks it first, makes
    /// everyone celebrate and, if it is the player, wins. Broadcasts CHARACTER_DIE last.
    void RemoveCharacter(engine::GameObject* c);
    /// Moves `c` to the end of the leaderboard, ranks every entry again and broadcasts it.
    void AddLeaderBoard(engine::GameObject* c);
    /// The celebration: everyone alive stops and dances, and so does the player.
    void StopAll();
    /// With chance 2 in 10, a random alive bot gets a bump shield until it dies.
    void ActiveShieldForBot();
    /// The same draw, for a blade shield.
    void ActiveShieldBladeForBot();
    /// Elite progress of a finished match.
    void RewardCount();

    int Alive() const { return static_cast<int>(characters.size()); }
    /// The player's finishing position; 0 until ranked.
    int Position() const;
    int Bonus() const { return GetBonus(Position()); }
    /// At most one character alive and the match lost: bots and blades stop.
    bool IsStop() const;
    /// Coins for a finishing position: 110 − 10 × position for 1..8, else 1.
    static int GetBonus(int position);

    void Start() override;

private:
    /// "level_finish" with the level, the player's position and `result`, sent at once.
    void ReportFinish(const std::string& result) const;
    /// Steps 1–11 of the match set-up.
    void SetUp();
    /// A random alive bot (the player excluded), or null when there is none.
    engine::GameObject* RandomAliveBot() const;
    bool OnLeaderboard(const engine::GameObject* c) const;
    /// The one character left is ranked first and celebrates with everyone; the player wins.
    void LastStanding();
    engine::Routine DecideAfterStart();
    static void SetPositionOf(engine::GameObject* c, int position);
    static void Celebrate(engine::GameObject* c);

    /// StartGame has run: every bot has been revealed, so one character left is the last standing.
    bool waitingRoomOver = false;
};

} // namespace floatfall
