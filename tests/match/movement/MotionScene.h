#pragma once

#include "match/characters/CharacterAnimation.h"
#include "match/game/Game.h"
#include "match/jumping/EnemyJump.h"
#include "match/jumping/PlayerJump.h"
#include "match/movement/EnemyMover.h"
#include "match/movement/PlayerMover.h"

#include "framework/events/EventDispatcher.h"
#include "framework/manager/GameManager.h"
#include "framework/sound/SoundController.h"
#include "tests/support/EngineTest.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"

#include <string>

namespace motiontest {

/// One character of the small scenes: a capsule on layer 11 tagged "Player" whose pivot is at its
/// feet, a rigid body, a navigation agent, the animation facade over a bare animator, and either
/// the player's or a bot's mover and jump.
struct CharacterRig {
    engine::GameObject* object = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::Animator* animator = nullptr;
    floatfall::Mover* mover = nullptr;
    floatfall::CharacterJump* jump = nullptr;

    engine::Vector3 position() const { return object->transform().position(); }
    int animation() const { return animator->GetInt("animation"); }
};

/// A 20 × 20 m floor tagged "Ground" on the platform layer with its navigation mesh, a main camera
/// behind the floor looking down along +z, a root manager whose state the test sets, a sound
/// controller whose effects a silent backend records, and scripted touches. Frames are 1/50 s, one
/// physics step each.
class MotionTest : public testsupport::EngineTest {
protected:
    static constexpr float Dt = 0.02f;
    static constexpr int PlatformLayer = 8;

    void SetUp() override {
        EngineTest::SetUp();
        tarvix::common::EventDispatcher::ClearAll();
        engine::ScriptedInput::Activate();

        floor = Platform("Floor", {0.f, 0.f, 0.f}, {20.f, 0.5f, 20.f});
        auto* surface = floor->AddComponent<engine::NavMeshSurface>();
        surface->layerMask = 1 << PlatformLayer;
        surface->BuildNavMesh();

        engine::GameObject* eye = engine::GameObject::Create("Main Camera");
        eye->SetTag("MainCamera");
        eye->transform().SetPosition({0.f, 10.f, -10.f});
        eye->transform().SetEulerAngles({45.f, 0.f, 0.f});
        camera = eye->AddComponent<engine::Camera>();

        root = engine::GameObject::Create("GameManager")->AddComponent<tarvix::common::GameManager>();

        engine::GameObject* sound = engine::GameObject::Create("SoundController");
        sound->SetActive(false);
        auto* music = sound->AddComponent<engine::AudioSource>();
        music->playOnAwake = false;
        auto* sfx = sound->AddComponent<engine::AudioSource>();
        sfx->playOnAwake = false;
        auto* controller = sound->AddComponent<tarvix::common::SoundController>();
        controller->music = music;
        controller->sfx = sfx;
        sound->SetActive(true);
    }
    void TearDown() override {
        tarvix::common::EventDispatcher::ClearAll();
        EngineTest::TearDown();
    }

    void Play() { root->SetState(tarvix::common::GameState::Playing); }

    /// A match controller on an arena of `type`, reachable through Game::Instance(); its own
    /// set-up never runs (the object stays inactive), the test fills what it needs.
    floatfall::Game* MatchController(floatfall::MapData::Type type) {
        engine::GameObject* o = engine::GameObject::Create("Game");
        o->SetActive(false);
        auto* game = o->AddComponent<floatfall::Game>();
        arena.type = type;
        game->mapData = &arena;
        root->managers.push_back(game);
        return game;
    }
    void Steps(int count) { Frames(count, Dt); }
    /// Runs frames until `done` holds or `seconds` have passed; false on time-out.
    template <class Done> bool RunUntil(Done done, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds / Dt) && !done(); ++frame)
            Steps(1);
        return done();
    }
    static void ExpectNear(const engine::Vector3& actual, const engine::Vector3& expected, const char* what) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
        EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
        EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
    }

    /// A static box whose top face is centred on `top`, tagged "Ground" unless told otherwise.
    static engine::GameObject* Platform(const std::string& name, const engine::Vector3& top,
                                        const engine::Vector3& size, const std::string& tag = "Ground") {
        engine::GameObject* o = engine::GameObject::Create(name);
        o->SetTag(tag);
        o->SetLayer(PlatformLayer);
        o->transform().SetPosition(top - engine::Vector3(0.f, size.y / 2, 0.f));
        o->AddComponent<engine::BoxCollider>()->size = size;
        return o;
    }

    /// The player's character standing at `feet`.
    CharacterRig Player(const engine::Vector3& feet = {0.f, 0.f, 0.f}) {
        return Make<floatfall::PlayerMover, floatfall::PlayerJump>("Player", feet, [](CharacterRig& rig) {
            rig.jump->jump = {0.f, 3.f, 0.f};
        });
    }

    /// A bot standing at `feet`, with a sensing trigger of radius `sense` around it on layer 9.
    CharacterRig Bot(const std::string& name, const engine::Vector3& feet, float sense = 2.f) {
        return Make<floatfall::EnemyMover, floatfall::EnemyJump>(name, feet, [sense](CharacterRig& rig) {
            engine::GameObject* sensor = engine::GameObject::Create("Sensor");
            sensor->SetLayer(9);
            sensor->transform().SetParent(&rig.object->transform(), false);
            auto* trigger = sensor->AddComponent<engine::SphereCollider>();
            trigger->isTrigger = true;
            trigger->radius = sense;
            trigger->center = {0.f, 1.f, 0.f};
        });
    }

    /// Names of the sound clips started so far, in order.
    static std::vector<std::string> Sounds() {
        std::vector<std::string> names;
        for (const auto& record : engine::AudioSystem::Silent()->recorded())
            names.push_back(record.clip);
        return names;
    }

    floatfall::MapData arena;
    engine::GameObject* floor = nullptr;
    engine::Camera* camera = nullptr;
    tarvix::common::GameManager* root = nullptr;

private:
    template <class MoverType, class JumpType, class Extra>
    CharacterRig Make(const std::string& name, const engine::Vector3& feet, Extra extra) {
        CharacterRig rig;
        rig.object = engine::GameObject::Create(name);
        rig.object->SetActive(false);
        rig.object->SetTag("Player");
        rig.object->SetLayer(11);
        rig.object->transform().SetPosition(feet);
        // The capsule reaches a little below the feet, so a character standing on the mesh (which
        // lies a few centimetres above the floor) touches the ground it stands on.
        auto* capsule = rig.object->AddComponent<engine::CapsuleCollider>();
        capsule->center = {0.f, 0.9f, 0.f};
        rig.body = rig.object->AddComponent<engine::Rigidbody>();
        rig.body->constraints = engine::RigidbodyConstraints::FreezeRotation;
        rig.agent = rig.object->AddComponent<engine::NavMeshAgent>();
        rig.agent->updateRotation = false;
        rig.agent->speed = 4.f;
        rig.animator = rig.object->AddComponent<engine::Animator>();
        auto* animation = rig.object->AddComponent<floatfall::CharacterAnimation>();
        animation->body = rig.object;
        animation->SetAnimator(rig.animator);
        rig.mover = rig.object->template AddComponent<MoverType>();
        rig.mover->platformLayer = 1 << PlatformLayer;
        auto* jump = rig.object->template AddComponent<JumpType>();
        jump->rb = rig.body;
        jump->navMeshAgent = rig.agent;
        jump->characterAnimation = animation;
        rig.jump = jump;
        extra(rig);
        rig.object->SetActive(true);
        return rig;
    }
};

} // namespace motiontest
