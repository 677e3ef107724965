/*
 * Boils a match down to values that a recording and its replay can compare: a hash over the exact
 * position bits of the player and then the bots in list order, and the facts of the match line.
 * Order counts in the hash, so the same characters listed otherwise give another number. The facts
 * freeze in the first Look that finds the match decided, while Report reads the coins from the
 * running watch each time.
 */
#include "app/ReplayChecks.h"

#include "app/MatchView.h"

#include "match/game/Game.h"

#include "framework/settings/Settings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <bit>

namespace floatfall {

std::uint32_t CharacterPositionsFingerprint() {
    std::uint32_t hash = 2166136261u;
    auto mix = [&hash](std::uint32_t word) {
        for (int i = 0; i < 4; ++i) {
            hash ^= (word >> (8 * i)) & 0xffu;
            hash *= 16777619u;
        }
    };
    auto add = [&mix](const engine::GameObject* character) {
        if (!character) return mix(0xdeadu); // gone: where it was gone counts too
        const engine::Vector3 p = character->transform().position();
        mix(std::bit_cast<std::uint32_t>(p.x));
        mix(std::bit_cast<std::uint32_t>(p.y));
        mix(std::bit_cast<std::uint32_t>(p.z));
    };
    // The match's own lists name every character it made, so no search of the scene is needed.
    const Game* game = Game::Instance();
    // Without a game the bare starting value comes back, so two frames that both lack one compare
    // equal.
    if (!game) return hash;
    add(game->player.get());
    for (const auto& bot : game->characterCaches)
        add(bot.get());
    return hash;
}

MatchLineWatch::MatchLineWatch() : start_(engine::Time::unscaledTimeAsDouble()) {}

double MatchLineWatch::seconds() const {
    return engine::Time::unscaledTimeAsDouble() - start_;
}

void MatchLineWatch::Look() {
    if (taken_ || !watch_.decided()) return;
    taken_ = true;
    const MatchFacts facts = ReadMatchFacts();
    facts_.level = tarvix::common::Settings::CurrentLevel();
    facts_.arena = facts.arena;
    facts_.characters = facts.characters;
    facts_.position = facts.position;
    facts_.won = watch_.won();
    facts_.gameSeconds = seconds();
}

MatchReport MatchLineWatch::Report(int number) const {
    MatchReport r = facts_;
    r.number = number;
    r.coins = watch_.earned();
    r.spent = watch_.spent();
    return r;
}

} // namespace floatfall
