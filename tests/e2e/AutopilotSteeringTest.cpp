#include "app/Autopilot.h"

#include "tests/match/movement/MotionScene.h"

#include "engine/core/Destroy.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

using namespace engine;

namespace {

/// The player of the small motion scene (camera behind, tilted 45°) in a match being played, and a
/// rival standing still; the autopilot drives the player through scripted touches only.
class AutopilotSteeringTest : public motiontest::MotionTest {
protected:
    void SetUp() override {
        MotionTest::SetUp();
        game = MatchController(floatfall::MapData::Type::Circle);
        player = Player({0.f, 0.f, 0.f});
        game->player = player.object;
        game->characters.push_back(player.object);
        Steps(2);
        Play();
    }
    GameObject* Rival(const Vector3& at) {
        GameObject* rival = GameObject::Create("Rival");
        rival->transform().SetPosition(at);
        game->characters.push_back(rival);
        return rival;
    }
    /// Physics frames with the autopilot looking after each one.
    void Fly(floatfall::Autopilot& pilot, int frames) {
        for (int i = 0; i < frames; ++i) {
            Steps(1);
            pilot.Step();
        }
    }
    static float Flat(const Vector3& a, const Vector3& b) {
        return glm::length(Vector3(a.x - b.x, 0.f, a.z - b.z));
    }

    floatfall::Game* game = nullptr;
    motiontest::CharacterRig player;
};

} // namespace

TEST_F(AutopilotSteeringTest, WalksStraightAtTheNearestRival) {
    struct Case {
        Vector3 near, far;
    };
    for (const Case c : {Case{{5.f, 0.f, 0.f}, {-8.f, 0.f, 0.f}}, Case{{-3.f, 0.f, 4.f}, {0.f, 0.f, -8.f}},
                         Case{{2.f, 0.f, -6.f}, {8.f, 0.f, 8.f}}}) {
        SCOPED_TRACE(c.near.x);
        const Vector3 start = player.position();
        GameObject* nearRival = Rival(start + c.near);
        GameObject* farRival = Rival(start + c.far);
        floatfall::Autopilot pilot(3u);
        Fly(pilot, 25);
        const Vector3 walked = player.position() - start;
        ASSERT_GT(Flat(walked, Vector3(0.f)), 1.f) << "the drag walks the player";
        const Vector3 want = glm::normalize(Vector3(c.near.x, 0.f, c.near.z));
        const Vector3 went = glm::normalize(Vector3(walked.x, 0.f, walked.z));
        EXPECT_GT(glm::dot(want, went), 0.99f) << "straight toward the nearest rival";
        // Lifting the finger jumps; the next case starts once the player has landed.
        pilot.Release();
        Steps(2);
        for (int i = 0; i < 200 && !(player.jump->isGrounded && player.agent->isActiveAndEnabled()); ++i)
            Steps(1);
        ASSERT_TRUE(player.jump->isGrounded);
        std::erase(game->characters, Ref<GameObject>(nearRival));
        std::erase(game->characters, Ref<GameObject>(farRival));
        Destroy(nearRival);
        Destroy(farRival);
        Steps(1);
    }
}

TEST_F(AutopilotSteeringTest, WalksAroundABladeInTheWay) {
    Rival({0.f, 0.f, 7.f});
    // A blade lying across the way to the rival, 3 m ahead.
    GameObject* blade = GameObject::Create("Blade");
    blade->SetTag("Weapon");
    blade->transform().SetPosition({0.f, 0.3f, 3.f});
    blade->AddComponent<BoxCollider>()->size = {3.f, 0.2f, 0.2f};
    floatfall::Autopilot pilot(3u);
    float closest = 100.f;
    for (int i = 0; i < 150 && player.position().z < 5.f; ++i) {
        Fly(pilot, 1);
        const Vector3 p = player.position();
        closest =
            std::min(closest, glm::length(Vector3(std::max(std::abs(p.x) - 1.5f, 0.f), 0.f, p.z - 3.f)));
    }
    EXPECT_GT(player.position().z, 5.f) << "past the blade, on toward the rival";
    EXPECT_GT(closest, 0.5f) << "never near the blade";
}

TEST_F(AutopilotSteeringTest, JumpsWhenABladeSweepsClose) {
    // No rival to chase: the finger is held down and still, until a blade sweeps in.
    GameObject* blade = GameObject::Create("Blade");
    blade->SetTag("Weapon");
    blade->AddComponent<BoxCollider>()->size = {0.2f, 0.2f, 3.f};
    floatfall::Autopilot pilot(3u);
    int jumpedAt = -1;
    for (int i = 0; i < 100 && jumpedAt < 0; ++i) {
        blade->transform().SetPosition({4.f - i * 0.05f, 0.3f, 0.f});
        Fly(pilot, 1);
        if (!player.jump->isGrounded) jumpedAt = i;
    }
    ASSERT_GE(jumpedAt, 0) << "lifting the finger jumps";
    const float distance = 4.f - jumpedAt * 0.05f - 0.1f;
    EXPECT_LT(distance, 1.3f) << "not before the blade is close";
    EXPECT_GT(distance, 0.6f) << "while it is still out of reach";
}

TEST_F(AutopilotSteeringTest, StandsStillOutsidePlay) {
    Rival({5.f, 0.f, 0.f});
    root->SetState(tarvix::common::GameState::Win);
    floatfall::Autopilot pilot(3u);
    Fly(pilot, 30);
    EXPECT_LT(Flat(player.position(), Vector3(0.f)), 0.01f);
}

TEST_F(AutopilotSteeringTest, BacksOffARivalThatDoesNotGiveWayAndComesAgain) {
    // A bot standing still 3 m ahead, which the player's push cannot move: pressing on into it
    // would pin the two together for good.
    motiontest::CharacterRig bot = Bot("Bot", {0.f, 0.f, 3.f});
    game->characters.push_back(bot.object);
    bot.body->isKinematic = true;
    floatfall::Autopilot pilot(3u);
    float closest = 100.f;
    float backedOff = 0.f;
    float closestAfter = 100.f;
    for (int i = 0; i < 400; ++i) {
        Fly(pilot, 1);
        const float gap = Flat(player.position(), bot.position());
        if (backedOff < 0.5f) {
            closest = std::min(closest, gap);
            backedOff = gap - closest;
        } else {
            closestAfter = std::min(closestAfter, gap);
        }
    }
    EXPECT_LT(closest, 1.2f) << "up to the bot";
    EXPECT_GE(backedOff, 0.5f) << "then away from it";
    EXPECT_LT(closestAfter, closest + 0.2f) << "and at it again";
}
