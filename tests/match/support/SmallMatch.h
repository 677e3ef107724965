#pragma once

#include "match/characters/Character.h"
#include "match/characters/CharacterAnimation.h"
#include "match/characters/Enemy.h"
#include "match/game/Game.h"
#include "match/hits/PlayerTakeHit.h"
#include "match/hits/TakeHit.h"
#include "match/jumping/CharacterJump.h"

#include "framework/events/EventDispatcher.h"
#include "framework/manager/GameManager.h"
#include "tests/framework/sound/SoundRig.h"
#include "tests/support/EngineTest.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/TextMesh3D.h"

#include <string>
#include <vector>

namespace matchtest {

/// A match without an arena: a root manager with the match controller, the player and `bots`
/// bots that join as they start. Deaths and touches are scripted by the tests. `Base` is the
/// engine fixture underneath (one with the advertisement stand-ins, for the revive).
template <class Base = testsupport::EngineTest> class SmallMatchOn : public Base {
protected:
    using Base::Frames;

    void SetUp() override {
        Base::SetUp();
        tarvix::common::EventDispatcher::ClearAll();
        // A table of cases runs TearDown and SetUp between its rows.
        bots.clear();
        events.clear();
        made = 0;
    }
    void TearDown() override {
        tarvix::common::EventDispatcher::ClearAll();
        Base::TearDown();
    }

    /// Builds the match with `bots` bots (all joined after one frame) and, unless told otherwise,
    /// starts it.
    void Build(int bots, bool start = true) {
        // The sound controller the game plays through, so that what is played is recorded.
        soundtest::MakeController();
        engine::GameObject* rootObject = engine::GameObject::Create("GameManager");
        rootObject->SetActive(false);
        root = rootObject->AddComponent<tarvix::common::GameManager>();
        game = engine::GameObject::Create("Game", &rootObject->transform())->AddComponent<floatfall::Game>();
        root->managers = {game};
        player = MakeCharacter<floatfall::Character, floatfall::PlayerTakeHit>("Player");
        game->player = player;
        rootObject->SetActive(true);
        for (int i = 0; i < bots; ++i)
            this->bots.push_back(
                MakeCharacter<floatfall::Enemy, floatfall::TakeHit>("Bot" + std::to_string(i)));
        game->allPlayer = bots + 1;
        Frames(1);
        if (start) root->StartGame();
    }

    /// A character as the templates make it, 3 m from the one made before: a weightless body with
    /// its capsule, an agent, the animation facade, character, jump, hit and a name tag.
    template <class CharacterType, class HitType> engine::GameObject* MakeCharacter(const std::string& name) {
        engine::GameObject* o = engine::GameObject::Create(name);
        o->SetTag("Player");
        o->SetLayer(floatfall::TakeHit::CharacterLayer);
        o->transform().SetPosition({3.f * static_cast<float>(made++), 0.f, 0.f});
        auto* body = o->AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        body->constraints = engine::RigidbodyConstraints::FreezeRotation;
        auto* capsule = o->AddComponent<engine::CapsuleCollider>();
        capsule->center = {0.f, 0.9f, 0.f};
        capsule->radius = 0.4f;
        capsule->height = 1.8f;
        o->AddComponent<engine::NavMeshAgent>();
        o->AddComponent<floatfall::CharacterAnimation>();
        auto* character = o->AddComponent<CharacterType>();
        character->name =
            engine::GameObject::Create("NameTag", &o->transform())->AddComponent<engine::TextMesh3D>();
        o->AddComponent<floatfall::CharacterJump>();
        o->AddComponent<HitType>();
        return o;
    }

    /// How often `clip` ("sounds/win") has been played.
    static int Played(const std::string& clip);

    /// A scripted death as a weapon deals it: the death, then the character is hidden.
    static void Kill(engine::GameObject* character) {
        character->GetComponent<floatfall::TakeHit>()->Die();
        character->SetActive(false);
    }
    static int PositionOf(const engine::GameObject* character) {
        return character->GetComponent<floatfall::Character>()->Position();
    }
    bool IsState(tarvix::common::GameState state) const { return root->IsState(state); }

    /// Records the names of the broadcasts of `keys` in the order they arrive.
    void Record(std::initializer_list<tarvix::common::EventKey> keys) {
        for (tarvix::common::EventKey key : keys)
            tarvix::common::EventDispatcher::Instance().AddListener(
                key, tarvix::common::Listener(this, static_cast<int>(key),
                                              [this, key](const auto&) { events.push_back(ToString(key)); }));
    }

    tarvix::common::GameManager* root = nullptr;
    floatfall::Game* game = nullptr;
    engine::GameObject* player = nullptr;
    std::vector<engine::GameObject*> bots;
    std::vector<std::string> events;
    int made = 0;
};

using SmallMatch = SmallMatchOn<>;

template <class Base> int SmallMatchOn<Base>::Played(const std::string& clip) {
    int n = 0;
    for (const auto& p : engine::AudioSystem::Recorded())
        n += p.clip == clip;
    return n;
}

} // namespace matchtest
