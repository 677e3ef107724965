#pragma once

#include "engine/content/AssetRef.h"
#include "engine/content/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "match/resources/CharacterData.h"
#include "match/resources/MapData.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace floatfall {

/// All content that the match and the screens share (content/resources/GameResource.json): the
/// arenas in level order, the characters (the first is the starter), the bot names, the cut-face
/// colours, the shield and blood templates, and the level block size. Loaded once by name; the
/// records are owned here and handed out as plain pointers that live as long as the asset.
class GameResource : public engine::DataAsset {
public:
    /// The asset loaded from "GameResource" on first use (again after Engine::Reset); null, with an
    /// error in the log, when it cannot be loaded.
    static GameResource* Instance();

    engine::AssetRef<engine::GameObject> shield;
    engine::AssetRef<engine::GameObject> shieldBlade;
    engine::AssetRef<engine::GameObject> shieldBreakBlade;
    engine::AssetRef<engine::GameObject> bloodEffect;
    /// Designer setting that nothing reads (a bump shield lasts until death).
    int shieldTime = 5;
    /// Consecutive levels played on one arena.
    int lapCounts = 10;
    std::vector<std::unique_ptr<MapData>> mapDatas;
    std::vector<std::string> names;
    std::vector<engine::Color> colors;
    std::vector<std::unique_ptr<CharacterData>> characterDatas;
    /// Index of the last name dealt; -1 after OnAwake.
    int nameCount = -1;

    /// A bump / blade shield waits for the player's next match (memory only).
    bool IsShield() const { return isShield_; }
    void SetIsShield(bool value) { isShield_ = value; }
    bool IsShieldBlade() const { return isShieldBlade_; }
    void SetIsShieldBlade(bool value) { isShieldBlade_ = value; }

    /// Prepares for a screen: resets the name dealing, shuffles the names, and gives the starter
    /// character away (unlocked and in use) when it is not owned yet.
    void OnAwake();

    /// Arena of the stored level counter; null without arenas.
    MapData* CurrentMapData() const;
    /// Arena of the block after the current one, wrapping to the first.
    MapData* NextMapData() const;
    /// Place (from 0) of the level inside its arena's block.
    int CurrentLap() const;

    /// The character in use, else the first; null without characters.
    CharacterData* CurrentCharacter() const;
    /// Every character not in use, in list order.
    std::vector<CharacterData*> OtherCharacter() const;
    /// Every character the shop shows, in list order.
    std::vector<CharacterData*> CharacterDisplays() const;
    /// As many characters owned as there are to display.
    bool UnlockedAll() const;
    /// Every elite character earned.
    bool UnlockedEliteAll() const;

    /// Deals the next bot name; after the last, the last again. Empty without names.
    std::string GetCharacterName();
    /// A colour of the palette, uniformly at random; white without colours.
    engine::Color RandomColor() const;
    /// A character not owned and displayable, uniformly at random; null when there is none.
    CharacterData* RandomCharacterUnlock() const;
    /// The first elite character, in list order, not yet earned; null when all are earned.
    CharacterData* GetCharacterEliteUnlock() const;

    /// Content maintenance: characters by cost, arenas by index, ascending (not stable).
    void SortCharacter();
    void SortMap();

    /// Shuffles `list` in place with the game's generator: for p = 0 .. n-2, swap p with a position
    /// drawn from [p, n). Fewer than two entries draw nothing.
    template <class T> static void Shuffle(std::vector<T>& list) {
        const int n = static_cast<int>(list.size());
        for (int p = 0; p + 1 < n; ++p)
            std::swap(list[p], list[engine::Random::Range(p, n)]);
    }

    /// The content invariants the operations rely on: at least one arena, name and colour, at least
    /// two characters with unique, non-empty names, a model for every arena and character,
    /// lapCounts of at least 1.
    std::string Validate() const override;

private:
    /// The arena index of Algorithms "level to arena", before the clamp.
    int MapIndex() const;

    bool isShield_ = false;
    bool isShieldBlade_ = false;
    static inline engine::Ref<GameResource> instance;
};

} // namespace floatfall
