/*
 * Plays the shipped match scene from loading to a running match and checks that its templates work
 * together: grounding, wandering, touch control, bot jumps and the camera. SetUp steps frames
 * until the game state is Playing, so each test begins in a live match with the characters already
 * placed. The tests then drive it through scripted touches or by moving a blade, and read the
 * results from the characters' transforms and components. Since the match keeps running meanwhile,
 * hazards can remove a bot during a test.
 */
#include "match/characters/CharacterAnimation.h"
#include "match/game/Game.h"
#include "match/jumping/CharacterJump.h"
#include "match/movement/EnemyMover.h"
#include "match/movement/PlayerMover.h"

#include "framework/events/EventDispatcher.h"
#include "framework/manager/GameManager.h"
#include "tests/support/EngineTest.h"

#include "engine/content/SceneFile.h"
#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;
using floatfall::CharacterJump;
using floatfall::Game;
using tarvix::common::GameManager;
using tarvix::common::GameState;

namespace {

// The shipped match scene with the shipped player and bot templates, played headless at 50 frames
// per second with scripted touches.
class MatchTemplatesTest : public testsupport::EngineTest {
protected:
    static constexpr float Dt = 0.02f;

    void SetUp() override {
        EngineTest::SetUp();
        // Listeners are cleared before the scene loads; clearing afterwards would also drop those
        // that the scene's own objects add.
        tarvix::common::EventDispatcher::ClearAll();
        ScriptedInput::Activate();
        RegisterSceneFile(1, "Match");
        SceneManager::LoadSceneImmediate(1);
        Frames(1, Dt);
        game = Game::Instance();
        ASSERT_NE(game, nullptr);
        // Waits at most 500 frames, 10 s of game time, and stops at the first Playing frame. The
        // assertion below turns a timeout into a failure.
        for (int i = 0; i < 500 && !GameManager::Instance()->IsState(GameState::Playing); ++i)
            Frames(1, Dt);
        ASSERT_TRUE(GameManager::Instance()->IsState(GameState::Playing));
    }
    void TearDown() override {
        tarvix::common::EventDispatcher::ClearAll();
        EngineTest::TearDown();
    }
    // Returns a snapshot in the order of the character list, leaving out the player and empty
    // references. The pointers own nothing.
    std::vector<GameObject*> Bots() const {
        std::vector<GameObject*> bots;
        for (const auto& c : game->characters)
            if (c && c != game->player) bots.push_back(c.get());
        return bots;
    }
    static bool Grounded(const GameObject* c) { return c->GetComponent<CharacterJump>()->isGrounded; }

    Game* game = nullptr;
};

TEST_F(MatchTemplatesTest, EveryoneStandsOnTheGroundAndTheBotsWanderOnceTheMatchStarts) {
    const std::vector<GameObject*> bots = Bots();
    ASSERT_EQ(bots.size(), 3u);
    EXPECT_TRUE(Grounded(game->player.get())) << "the player touched the ground it stands on";
    std::vector<Vector3> spawns;
    for (GameObject* bot : bots) {
        EXPECT_TRUE(Grounded(bot)) << bot->name();
        EXPECT_NE(bot->GetComponent<floatfall::EnemyMover>()->characterJump.get(), nullptr);
        spawns.push_back(bot->transform().position());
    }

    // 250 frames of 0.02 s are 5 s. The spawns were stored in the order of the bots, so index i
    // means the same bot in both lists.
    Frames(5 * 50, Dt);
    for (std::size_t i = 0; i < bots.size(); ++i) {
        if (!bots[i]->activeSelf()) continue; // a bot may fall to the hub's blade
        EXPECT_GT(Distance(bots[i]->transform().position(), spawns[i]), 1.f)
            << bots[i]->name() << " wandered";
    }
}

TEST_F(MatchTemplatesTest, ThePlayerWalksWhereTheFingerDragsAndJumpsOnRelease) {
    GameObject* player = game->player.get();
    const Vector3 start = player->transform().position();
    const Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    // Read before the drag, because the camera rig turns as the player moves round the circle and
    // a later reading would give another direction.
    const Vector3 right = camera->transform().right();

    // Drag to the right of the screen and hold for half a second: the player starts on the ring,
    // where the view's right runs along it and up the screen soon meets the ring's inner edge.
    ScriptedInput::Press({270.f, 300.f});
    Frames(1, Dt);
    ScriptedInput::Move({330.f, 300.f});
    Frames(25, Dt);
    // The dot product counts just the part of the walk along the camera's right, so drifting
    // across it does not help to reach 1 m.
    const Vector3 walked = player->transform().position() - start;
    EXPECT_GT(glm::dot(walked, right), 1.f) << "walked to the camera's right";
    EXPECT_EQ(player->GetComponent<floatfall::CharacterAnimation>()->GetInt("animation"), 1);

    ScriptedInput::Release();
    Frames(1, Dt);
    EXPECT_FALSE(Grounded(player)) << "the lift jumped";
    bool landed = false;
    // Allows up to 3 s for the landing and stops as soon as the player is grounded.
    for (int frame = 0; frame < 150 && !landed; ++frame) {
        Frames(1, Dt);
        landed = Grounded(player);
    }
    EXPECT_TRUE(landed);
    EXPECT_TRUE(player->activeSelf());
}

TEST_F(MatchTemplatesTest, ABotJumpsWhenABladeComesClose) {
    GameObject* bot = Bots().front();
    std::vector<GameObject*> blades = FindGameObjectsWithTag("Weapon");
    ASSERT_FALSE(blades.empty());
    GameObject* blade = blades.front();
    // Without this check, a bot already in the air would skip the loop and pass the final
    // expectation without having jumped for the blade.
    ASSERT_TRUE(Grounded(bot));
    // Hold the bot where it stands and sweep the blade at it from 4 m.
    bot->GetComponent<floatfall::EnemyMover>()->Stopping();
    const Vector3 at = bot->transform().position();
    // The blade closes in by 0.05 m a frame, or 2.5 m/s, from 4 m to 4 - 60 * 0.05 = 1 m. The
    // sweep ends early once the bot leaves the ground.
    for (int step = 0; step <= 60 && Grounded(bot); ++step) {
        blade->transform().SetPosition(at + Vector3(4.f - step * 0.05f, 0.5f, 0.f));
        Frames(1, Dt);
    }
    EXPECT_FALSE(Grounded(bot)) << "jumped over the blade";
    EXPECT_EQ(bot->GetComponent<CharacterJump>()->jump.y, 2.f);
}

TEST_F(MatchTemplatesTest, TheCameraRigLooksAcrossTheCircleFromThePlayersSide) {
    Frames(5 * 50, Dt);
    const Vector3 p = game->player->transform().position();
    // The circle's centre is the origin, so the negated position points to it: from (0, 0, -3) the
    // direction is (0, 0, 1). Height is left out.
    const Vector3 towardsCentre = Normalized(Vector3(-p.x, 0.f, -p.z));
    const GameObject* rig = FindGameObject("CameraRig");
    ASSERT_NE(rig, nullptr);
    // A dot product above 0.99 allows about 8 degrees between the two directions, and any tilt of
    // the rig counts towards that too.
    EXPECT_GT(glm::dot(rig->transform().forward(), towardsCentre), 0.99f);
}

} // namespace
