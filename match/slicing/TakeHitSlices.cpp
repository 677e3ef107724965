// The slicing half of TakeHit: the pieces a weapon or a train leaves of a character.
#include "match/hits/TakeHit.h"

#include "match/characters/Character.h"
#include "match/resources/GameResource.h"
#include "match/slicing/SubCut.h"

#include "framework/manager/GameManager.h"
#include "framework/sound/SoundManager.h"

#include "engine/core/Destroy.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace floatfall {

namespace {

constexpr float GroupThrow = 3.f;
constexpr float GroupSeconds = 2.5f;

// A missing game manager counts as not won, so slicing goes ahead.
bool MatchWon() {
    const tarvix::common::GameManager* root = tarvix::common::GameManager::Instance();
    return root && root->IsState(tarvix::common::GameState::Win);
}

/// The piece templates of the skin `character` wears in this match.
const std::vector<engine::AssetRef<engine::GameObject>>* SlidersOf(const Character* character) {
    // The result points into the character data's own list and copies nothing, so it is valid only
    // as long as that data. Null means there is nothing to slice into.
    const CharacterData* data = character ? character->GetCharacterData() : nullptr;
    return data ? &data->sliders : nullptr;
}

} // namespace

// Leaves loose pieces: each copy starts at the character's position and rotation, and Active gives
// it an impulse of its own. After a win nothing happens, not even the sound.
void TakeHit::GenSlice() {
    if (MatchWon()) return;
    GameResource* resources = GameResource::Instance();
    // Drawn once before the loop, so that all pieces of one death share a colour. Without game
    // resources it is white.
    const engine::Color colour = resources ? resources->RandomColor() : engine::Color(1.f);
    if (const auto* sliders = SlidersOf(character.get())) {
        for (const auto& slider : *sliders) {
            const engine::GameObject* piece = slider.Get();
            if (!piece) continue;
            engine::GameObject* copy =
                engine::Instantiate(*piece, transform().position(), transform().rotation());
            if (auto* cut = copy->GetComponent<SubCut>()) cut->Active(colour);
        }
    }
    tarvix::common::SoundManager::Instance().PlaySlice();
}

// Leaves one thrown group instead of loose pieces: the copies become children of a new object, and
// that object's single body carries them all.
void TakeHit::GenSlice2() {
    if (MatchWon()) return;
    GameResource* resources = GameResource::Instance();
    const engine::Color colour = resources ? resources->RandomColor() : engine::Color(1.f);
    engine::GameObject* group = engine::GameObject::Create("SlicedGroup");
    // Only the position is taken over, not the rotation as in GenSlice. The pieces are then set to
    // local zero, which puts them where the character stands.
    group->transform().SetPosition(transform().position());
    if (const auto* sliders = SlidersOf(character.get())) {
        for (const auto& slider : *sliders) {
            const engine::GameObject* piece = slider.Get();
            if (!piece) continue;
            engine::GameObject* copy = engine::Instantiate(*piece, &group->transform());
            copy->transform().SetLocalPosition(engine::Vector3(0.f));
            if (auto* cut = copy->GetComponent<SubCut>()) cut->Active2(colour);
        }
    }
    // Added only after the loop, when Active2 has already removed the pieces' own rigidbodies, so
    // that this body is built with the colliders of all the pieces.
    auto* body = group->AddComponent<engine::Rigidbody>();
    body->AddForce(SubCut::RandomThrow(GroupThrow), engine::ForceMode::Impulse);
    body->AddTorque(SubCut::RandomThrow(GroupThrow), engine::ForceMode::Impulse);
    // Half a second longer than the 2 seconds a SubCut waits, so the pieces can make their second
    // spray before their parent goes.
    engine::Destroy(group, GroupSeconds);
    tarvix::common::SoundManager::Instance().PlaySlice();
}

} // namespace floatfall
