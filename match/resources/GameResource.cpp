/*
 * Loads the shared content asset and answers what the screens and the match ask of it: which arena
 * a level plays on, which characters are in use, shown or still to be won, and which bot name or
 * colour comes next. Arena choices start from the stored level counter and character choices from
 * the ownership flags in the preference store, and both are asked for again on each call. OnAwake
 * shuffles the names and rewinds the counter that GetCharacterName advances.
 */
#include "match/resources/GameResource.h"

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "framework/settings/Settings.h"

#include <algorithm>
#include <cstdint>
#include <set>

namespace floatfall {

namespace {

// Content that breaks the invariants must not divide by zero: a block size below 1 counts as 1.
int BlockSize(int lapCounts) {
    return std::max(lapCounts, 1);
}

} // namespace

GameResource* GameResource::Instance() {
    if (!instance) {
        // A failed load leaves the reference empty, so the next call tries again and logs again.
        // Callers must be ready for null.
        instance = engine::Resources::Load<GameResource>("GameResource");
        if (!instance) engine::Log::Error("GameResource: no game resources at \"GameResource\"");
    }
    return instance.get();
}

void GameResource::OnAwake() {
    // GetCharacterName adds 1 before it reads, so -1 makes the first name dealt the one at index
    // 0.
    nameCount = -1;
    Shuffle(names);
    // A starter that is already owned is left alone, because Unlock also selects the character and
    // would replace the player's own choice.
    if (!characterDatas.empty() && characterDatas.front() && !characterDatas.front()->Unlocked())
        characterDatas.front()->Unlock();
}

// CurrentMapData and NextMapData test for an empty `mapDatas` before they call this; with no
// arenas n is 0 and the modulo below would divide by zero.
int GameResource::MapIndex() const {
    // 64-bit: K × N may not fit 32 bits for absurd content.
    const std::int64_t level = tarvix::common::Settings::CurrentLevel();
    const std::int64_t k = BlockSize(lapCounts);
    const std::int64_t n = static_cast<std::int64_t>(mapDatas.size());
    // With 10 levels per arena and 3 arenas, level 25 gives 25 / 10 = 2, the third arena. From
    // level 30 on the sequence repeats: level 47 gives 47 % 30 = 17, then 17 / 10 = 1.
    std::int64_t i = level / k;
    if (level >= k * n) i = (level % (k * n)) / k;
    // The lower bound catches a negative level counter: -15 / 10 is -1 and becomes 0.
    return static_cast<int>(std::clamp<std::int64_t>(i, 0, std::max<std::int64_t>(n - 1, 0)));
}

MapData* GameResource::CurrentMapData() const {
    if (mapDatas.empty()) return nullptr;
    return mapDatas[MapIndex()].get();
}

MapData* GameResource::NextMapData() const {
    if (mapDatas.empty()) return nullptr;
    const int n = static_cast<int>(mapDatas.size());
    int i = MapIndex() + 1;
    // With 3 arenas, index 2 steps to 3 and wraps to 0. A single arena is its own successor.
    if (i > n - 1) i -= n;
    return mapDatas[std::clamp(i, 0, n - 1)].get();
}

int GameResource::CurrentLap() const {
    // Level 25 in blocks of 10 is at place 5, the sixth level on its arena.
    return tarvix::common::Settings::CurrentLevel() % BlockSize(lapCounts);
}

CharacterData* GameResource::CurrentCharacter() const {
    for (const auto& c : characterDatas)
        if (c && c->Used()) return c.get();
    // Reached when no stored selection matches an owned character. The first slot is returned as
    // it is, so it can be null if that slot is empty.
    return characterDatas.empty() ? nullptr : characterDatas.front().get();
}

std::vector<CharacterData*> GameResource::OtherCharacter() const {
    std::vector<CharacterData*> out;
    for (const auto& c : characterDatas)
        if (c && !c->Used()) out.push_back(c.get());
    return out;
}

std::vector<CharacterData*> GameResource::CharacterDisplays() const {
    std::vector<CharacterData*> out;
    for (const auto& c : characterDatas)
        if (c && c->CanDisplay()) out.push_back(c.get());
    return out;
}

bool GameResource::UnlockedAll() const {
    const auto owned = std::count_if(characterDatas.begin(), characterDatas.end(),
                                     [](const auto& c) { return c && c->Unlocked(); });
    // Compares two totals, not the characters themselves. Earning another elite character adds one
    // to the displayed side, so the answer can go from true back to false until that character is
    // owned as well.
    return owned == static_cast<std::ptrdiff_t>(CharacterDisplays().size());
}

bool GameResource::UnlockedEliteAll() const {
    std::ptrdiff_t elite = 0, earned = 0;
    for (const auto& c : characterDatas) {
        if (!c || c->type != CharacterData::Type::Elite) continue;
        ++elite;
        if (c->UnlockedElite()) ++earned;
    }
    // With no elite characters at all this is 0 == 0, which counts as all earned.
    return elite == earned;
}

std::string GameResource::GetCharacterName() {
    nameCount += 1;
    if (names.empty()) return {};
    // The counter keeps rising past the end and only the index is clamped: with 3 names, the
    // fourth and later calls all return index 2.
    return names[std::clamp(nameCount, 0, static_cast<int>(names.size()) - 1)];
}

engine::Color GameResource::RandomColor() const {
    if (colors.empty()) return engine::Color(1.f);
    // The upper bound of the integer Range is exclusive, as Shuffle relies on too, so size() is
    // the right limit and the last colour can be drawn.
    return colors[engine::Random::Range(0, static_cast<int>(colors.size()))];
}

CharacterData* GameResource::RandomCharacterUnlock() const {
    std::vector<CharacterData*> candidates;
    // An elite character has to be earned through UnlockElite before it can be drawn here, since
    // CanDisplay is false until then.
    for (const auto& c : characterDatas)
        if (c && !c->Unlocked() && c->CanDisplay()) candidates.push_back(c.get());
    if (candidates.empty()) return nullptr;
    return candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))];
}

CharacterData* GameResource::GetCharacterEliteUnlock() const {
    for (const auto& c : characterDatas)
        if (c && c->type == CharacterData::Type::Elite && !c->UnlockedElite()) return c.get();
    return nullptr;
}

// The order matters beyond display: the first entry is the starter that OnAwake gives away and the
// fallback of CurrentCharacter, so after this call the cheapest character has that role.
void GameResource::SortCharacter() {
    // Empty slots (only in code-built tables) go last instead of being read.
    std::sort(characterDatas.begin(), characterDatas.end(),
              [](const auto& a, const auto& b) { return a && b ? a->cost < b->cost : a && !b; });
}

void GameResource::SortMap() {
    // The comparison must remain a strict ordering for std::sort: a filled slot goes before an
    // empty one, and two empty slots count as equal.
    std::sort(mapDatas.begin(), mapDatas.end(),
              [](const auto& a, const auto& b) { return a && b ? a->index < b->index : a && !b; });
}

// Gathers the problems instead of stopping at the first, then joins them with "; ". An empty
// result means that no rule was broken.
std::string GameResource::Validate() const {
    std::vector<std::string> problems;
    if (lapCounts < 1) problems.push_back("lapCounts must be at least 1, found " + std::to_string(lapCounts));
    if (mapDatas.empty()) problems.push_back("mapDatas needs at least one arena");
    if (names.empty()) problems.push_back("names needs at least one bot name");
    if (colors.empty()) problems.push_back("colors needs at least one colour");
    if (characterDatas.size() < 2)
        problems.push_back(
            "characterDatas needs at least two characters (the starter and one for the bots), found " +
            std::to_string(characterDatas.size()));
    for (std::size_t i = 0; i < mapDatas.size(); ++i) {
        if (!mapDatas[i])
            problems.push_back("mapDatas/" + std::to_string(i) + " is empty");
        else if (mapDatas[i]->model.empty())
            problems.push_back("mapDatas/" + std::to_string(i) + " has no model");
    }
    std::set<std::string> seen;
    for (std::size_t i = 0; i < characterDatas.size(); ++i) {
        const std::string where = "characterDatas/" + std::to_string(i);
        const CharacterData* c = characterDatas[i].get();
        if (!c) {
            problems.push_back(where + " is empty");
            continue;
        }
        // A missing name is reported by itself and not added to `seen`, so two unnamed characters
        // are not also reported as duplicates of each other.
        if (c->name.empty())
            problems.push_back(where + " has no name");
        else if (!seen.insert(c->name).second)
            problems.push_back(where + ": the name \"" + c->name +
                               "\" is taken (names key the preference store)");
        if (c->model.empty()) problems.push_back(where + " (\"" + c->name + "\") has no model");
    }
    std::string text;
    for (const std::string& p : problems)
        text += (text.empty() ? "" : "; ") + p;
    return text;
}

} // namespace floatfall

ENGINE_REGISTER_TYPE(floatfall::GameResource, "GameResource") {
    using floatfall::GameResource;
    type.Base<engine::DataAsset>()
        .Field("shield", &GameResource::shield)
        .Field("shieldBlade", &GameResource::shieldBlade)
        .Field("shieldBreakBlade", &GameResource::shieldBreakBlade)
        .Field("bloodEffect", &GameResource::bloodEffect)
        .Field("shieldTime", &GameResource::shieldTime)
        .Field("lapCounts", &GameResource::lapCounts)
        .Field("mapDatas", &GameResource::mapDatas)
        .Field("names", &GameResource::names)
        .Field("colors", &GameResource::colors)
        .Field("characterDatas", &GameResource::characterDatas)
        .Field("nameCount", &GameResource::nameCount);
}
