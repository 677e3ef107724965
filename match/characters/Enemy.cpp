/*
 * Starts a bot with a random skin from those the player is not using, adds it to the match and
 * names it.
 */
#include "match/characters/Enemy.h"

#include "match/characters/CharacterAnimation.h"
#include "match/game/Game.h"
#include "match/resources/GameResource.h"

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"

ENGINE_REGISTER_TYPE(floatfall::Enemy, "Enemy") {
    type.Base<floatfall::Character>();
}

namespace floatfall {

void Enemy::Start() {
    characterAnimation = GetComponent<CharacterAnimation>();
    GameResource* resources = GameResource::Instance();
    const std::vector<CharacterData*> others =
        resources ? resources->OtherCharacter() : std::vector<CharacterData*>{};
    // The upper bound is exclusive: five skins give an index from 0 to 4.
    Dress(others.empty() ? nullptr : others[engine::Random::Range(0, static_cast<int>(others.size()))]);
    if (Game* game = Game::Instance()) game->AddCharacter(&gameObject());
    // Read once, so the leaderboard name and the tag show the same text.
    const std::string n = GetCharacterData() ? GetCharacterData()->nameDisplay() : std::string();
    SetDisplayName(n);
    ShowName(n);
}

} // namespace floatfall
