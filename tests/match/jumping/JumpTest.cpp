#include "tests/match/movement/MotionScene.h"

#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace engine;
using floatfall::MapData;
using motiontest::CharacterRig;
using tarvix::common::GameState;

namespace {

class JumpTest : public motiontest::MotionTest {
protected:
    static int Count(const std::vector<std::string>& sounds, const std::string& prefix) {
        return static_cast<int>(std::count_if(sounds.begin(), sounds.end(),
                                              [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
    }
    /// A hazard box on `layer` tagged `tag`, far away until the test moves it.
    static GameObject* Hazard(const std::string& tag, int layer) {
        GameObject* o = GameObject::Create(tag);
        o->SetTag(tag);
        o->SetLayer(layer);
        o->transform().SetPosition({50.f, 0.5f, 50.f});
        o->AddComponent<BoxCollider>()->size = {1.f, 0.4f, 1.f};
        return o;
    }
};

TEST_F(JumpTest, AStandingPlayerTapsAndJumpsStraightUpOnceUntilItLands) {
    CharacterRig player = Player();
    auto* smoke = player.object->AddComponent<ParticleSystem>();
    player.jump->smoke = smoke;
    Steps(2);
    ASSERT_TRUE(player.jump->isGrounded);
    Play();

    ScriptedInput::Tap({270.f, 400.f});
    Steps(2);
    // The impulse of the designer's vertical 3 × jumpForce 2 on a 1 kg body, less one step of gravity.
    EXPECT_NEAR(player.body->velocity().x, 0.f, 1e-4f);
    EXPECT_NEAR(player.body->velocity().z, 0.f, 1e-4f);
    EXPECT_GT(player.body->velocity().y, 5.5f);
    EXPECT_FALSE(player.agent->enabled());
    EXPECT_TRUE(player.animator->IsInState("Jump"));
    EXPECT_FALSE(smoke->isPlaying());
    EXPECT_EQ(Count(Sounds(), "sounds/jump"), 1);

    // A second tap in the air: no impulse, no sound, but a new idle pose is drawn.
    player.animator->SetFloat("Idle", -1.f);
    const float rising = player.body->velocity().y;
    ScriptedInput::Tap({270.f, 400.f});
    Steps(2);
    EXPECT_LT(player.body->velocity().y, rising) << "only gravity acted";
    EXPECT_EQ(Count(Sounds(), "sounds/jump"), 1);
    EXPECT_GE(player.animator->GetFloat("Idle"), 0.f);

    // Landing on "Ground": grounded again, the agent back, the smoke and the landing sound.
    ASSERT_TRUE(RunUntil([&] { return player.jump->isGrounded; }, 4.f));
    EXPECT_TRUE(player.agent->enabled());
    EXPECT_TRUE(smoke->isPlaying());
    EXPECT_EQ(Count(Sounds(), "sounds/ground"), 1);
}

TEST_F(JumpTest, LandingOutsideAMatchIsSilentAndOnlyGroundLands) {
    struct Case {
        GameState state;
        const char* surfaceTag;
        bool lands;
        int groundSounds;
    };
    const Case cases[] = {
        {GameState::Playing, "Ground", true, 1},
        {GameState::Win, "Ground", true, 0},
        {GameState::Lose, "Ground", true, 0},
        {GameState::Playing, "Untagged", false, 0},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << index);
        // A character dropped from 1.5 m onto a crate of its own: it falls, being off the mesh.
        const Vector3 spot(-8.f + 4.f * static_cast<float>(index++), 0.f, 8.f);
        Platform("Crate", spot + Vector3(0.f, 1.f, 0.f), {2.f, 1.f, 2.f}, c.surfaceTag)->SetLayer(0);
        root->SetState(c.state);
        AudioSystem::Silent()->ClearRecorded();
        CharacterRig character = Bot("Dropped", spot + Vector3(0.f, 2.5f, 0.f), 0.1f);
        ASSERT_FALSE(character.agent->isOnNavMesh());
        Steps(60);
        EXPECT_NEAR(character.position().y, 1.f, 0.15f) << "resting on the crate";
        EXPECT_EQ(character.jump->isGrounded, c.lands);
        EXPECT_EQ(Count(Sounds(), "sounds/ground"), c.groundSounds);
    }
}

TEST_F(JumpTest, BotsJumpTowardsHazardsOffTheCircleAndAlongItOnTheCircle) {
    struct Case {
        MapData::Type arena;
        const char* tag;
        int layer;
        Vector3 from, to; // the hazard's straight path into the sensor, relative to the bot
    };
    const Case cases[] = {
        {MapData::Type::Square, "Weapon", 12, {6.f, 0.5f, 0.f}, {1.f, 0.5f, 0.f}},
        {MapData::Type::Train, "TrapTrain", 13, {0.f, 0.5f, -6.f}, {0.f, 0.5f, -1.f}},
        {MapData::Type::Circle, "Weapon", 12, {6.f, 0.5f, 0.f}, {1.f, 0.5f, 0.f}},
    };
    MatchController(MapData::Type::Circle);
    Play();
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "arena " << static_cast<int>(c.arena) << ", " << c.tag);
        // Each case on its own spot of the floor, 6 m from the others.
        const Vector3 spot(-6.f + 6.f * static_cast<float>(index++), 0.f, -3.f);
        arena.type = c.arena;
        CharacterRig bot = Bot("Bot", spot);
        GameObject* hazard = Hazard(c.tag, c.layer);
        Steps(2);
        ASSERT_TRUE(bot.jump->isGrounded);
        AudioSystem::Silent()->ClearRecorded();

        const Vector3 standing = bot.position();
        for (int step = 0; step <= 50 && bot.jump->isGrounded; ++step) {
            hazard->transform().SetPosition(spot + Lerp(c.from, c.to, static_cast<float>(step) / 50.f));
            Steps(1);
        }
        ASSERT_FALSE(bot.jump->isGrounded) << "jumped when the hazard came close";
        const Vector3 jump = bot.jump->jump;
        EXPECT_EQ(jump.y, 2.f);
        if (c.arena == MapData::Type::Circle) {
            // Along the tangent (z, 0, -x) / r of the circle through the bot, 0.25 or 0.5 long.
            const Vector3 tangent = Normalized(Vector3(standing.z, 0.f, -standing.x));
            const float length = glm::length(Vector2(jump.x, jump.z));
            EXPECT_TRUE(std::abs(length - 0.25f) < 1e-5f || std::abs(length - 0.5f) < 1e-5f) << length;
            EXPECT_NEAR(glm::dot(Normalized(Vector3(jump.x, 0.f, jump.z)), tangent), 1.f, 1e-5f);
        } else {
            // Towards the hazard in 3D, so the horizontal part is a little under 0.5.
            const Vector3 towards = Normalized(hazard->transform().position() - standing) * 0.5f;
            EXPECT_NEAR(jump.x, towards.x, 1e-3f);
            EXPECT_NEAR(jump.z, towards.z, 1e-3f);
        }
        EXPECT_EQ(Count(Sounds(), "sounds/jump"), 1);
    }
}

TEST_F(JumpTest, TheCircleJumpDrawsBothLengthsAndAnAirborneBotOnlyAimsAgain) {
    MatchController(MapData::Type::Circle);
    CharacterRig bot = Bot("Bot", {0.f, 0.f, -3.f});
    Steps(2);
    auto* jump = static_cast<floatfall::EnemyJump*>(bot.jump);

    std::set<float> lengths;
    for (int draw = 0; draw < 40; ++draw) {
        jump->isGrounded = true;
        jump->Jump();
        lengths.insert(-jump->jump.x);
    }
    EXPECT_EQ(lengths, (std::set<float>{0.25f, 0.5f}));

    // Airborne: a hazard still sets the jump vector towards it, but nothing else happens.
    AudioSystem::Silent()->ClearRecorded();
    const Vector3 velocity = bot.body->velocity();
    GameObject* blade = Hazard("Weapon", 12);
    blade->transform().SetPosition({4.f, 0.f, -3.f});
    jump->Jump(*blade->GetComponent<BoxCollider>());
    ExpectNear(jump->jump, {0.5f, 2.f, 0.f}, "aimed at the blade");
    EXPECT_EQ(bot.body->velocity(), velocity);
    EXPECT_EQ(Count(Sounds(), "sounds/jump"), 0);
}

TEST_F(JumpTest, OtherThingsEnteringTheSensorAreIgnored) {
    MatchController(MapData::Type::Square);
    CharacterRig bot = Bot("Bot", {0.f, 0.f, -3.f});
    // On the weapon layer, so the sensor meets it, but without a hazard's tag.
    GameObject* crate = Hazard("Untagged", 12);
    Steps(2);
    for (int step = 0; step <= 50; ++step) {
        crate->transform().SetPosition(Lerp(Vector3(6.f, 0.5f, -3.f), Vector3(1.f, 0.5f, -3.f), step / 50.f));
        Steps(1);
    }
    EXPECT_TRUE(bot.jump->isGrounded);
    EXPECT_EQ(bot.jump->jump, Vector3(0.f));
}

} // namespace
