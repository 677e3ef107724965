/*
 * Sets a character up when it starts: finds the animation component, spawns the skin, sets the
 * name and joins the match. Dress connects the spawned model's animator to CharacterAnimation,
 * which is how later animation calls reach the skin.
 */
#include "match/characters/Character.h"

#include "match/characters/CharacterAnimation.h"
#include "match/game/Game.h"
#include "match/resources/GameResource.h"

#include "framework/settings/Settings.h"

#include "engine/animation/Animator.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace floatfall {

// Names the private members for the type registration; Character befriends this struct, so the
// registration needs no access of its own.
struct CharacterFields {
    static constexpr auto position = &Character::position;
    static constexpr auto displayName = &Character::displayName;
};

} // namespace floatfall

ENGINE_REGISTER_TYPE(floatfall::Character, "Character") {
    using floatfall::Character;
    // "name" is the text object of the tag, while "Name" is the display string.
    type.Field("parent", &Character::parent)
        .Field("characterAnimation", &Character::characterAnimation)
        .Field("name", &Character::name)
        .Field("Position", floatfall::CharacterFields::position)
        .Field("Name", floatfall::CharacterFields::displayName)
        .Field("character", &Character::character);
}

namespace floatfall {

void Character::Start() {
    // Must come before Dress, which hands the new animator to this component.
    characterAnimation = GetComponent<CharacterAnimation>();
    GameResource* resources = GameResource::Instance();
    Dress(resources ? resources->CurrentCharacter() : nullptr);
    SetDisplayName(tarvix::common::Settings::PlayerName());
    ShowName(Name());
    if (Game* game = Game::Instance()) game->AddCharacter(&gameObject());
}

void Character::Dress(CharacterData* data) {
    characterData = data;
    engine::GameObject* model = data ? data->model.Get() : nullptr;
    if (!model) return;
    // Without an anchor the skin hangs directly under the character.
    engine::GameObject* anchor = parent ? parent.get() : &gameObject();
    engine::GameObject* skin = engine::Instantiate(*model, &anchor->transform());
    skin->transform().SetLocalPosition(engine::Vector3(0.f));
    character = skin;
    if (CharacterAnimation* animation = characterAnimation.get())
        animation->SetAnimator(skin->GetComponentInChildren<engine::Animator>(true));
}

void Character::ShowName(const std::string& text) {
    if (engine::TextMesh3D* tag = name.get()) tag->text = text;
}

} // namespace floatfall
