/*
 * Checks how the camera rig follows the player in each arena type and how the orthographic size is
 * fitted to the screen. The fixture hands the Game a pointer to its own map data, so a test
 * chooses the follow mode just by writing arena.type. Tests then set the rig's speed, advance a
 * frame of 0.1 s and compare its pose with a blend whose share is speed × frame time. On the
 * circle the rig only rotates; on the other two types it only moves.
 */
#include "match/cameras/CameraController.h"
#include "match/game/Game.h"

#include "framework/manager/GameManager.h"
#include "tests/support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

using namespace engine;
using floatfall::CameraController;
using floatfall::MapData;

namespace {

class CameraControllerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A match controller on the test's arena; its own set-up never runs (inactive object).
        auto* root = GameObject::Create("GameManager")->AddComponent<tarvix::common::GameManager>();
        GameObject* o = GameObject::Create("Game");
        // This has to come before AddComponent, since a component added to an active object could
        // start its set-up.
        o->SetActive(false);
        auto* game = o->AddComponent<floatfall::Game>();
        game->mapData = &arena;
        root->managers.push_back(game);

        player = GameObject::Create("Player");
        player->transform().SetPosition({4.f, 0.f, -3.f});
        rig = GameObject::Create("Rig")->AddComponent<CameraController>();
        rig->transform().SetPosition({1.f, 7.f, 2.f});
        rig->transform().SetEulerAngles({0.f, 30.f, 0.f});
        rig->SetPlayer(&player->transform());
    }

    static void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
        EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
        EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
    }

    MapData arena;
    GameObject* player = nullptr;
    CameraController* rig = nullptr;
};

TEST_F(CameraControllerTest, OnTheCircleItTurnsTowardsTheCentreWithoutMoving) {
    arena.type = MapData::Type::Circle;
    // The direction runs from the player, not from the rig, to the origin: (4, 0, -3) negated is
    // (-4, 0, 3), of length 5, so the unit vector is (-0.8, 0, 0.6).
    const Vector3 towardsCentre = Normalized(Vector3(-4.f, 0.f, 3.f));
    const Vector3 start = rig->transform().forward();

    // Half way: frame time 0.1 × speed 5.
    rig->speed = 5.f;
    Frames(1, 0.1f);
    // A blend of two unit vectors is shorter than 1, hence the outer Normalized. At exactly one
    // half it points the same way as an even turn by angle would.
    ExpectNear(rig->transform().forward(), Normalized(Lerp(start, towardsCentre, 0.5f)), "half way");
    ExpectNear(rig->transform().position(), {1.f, 7.f, 2.f}, "the rig stays put");

    // speed × frame time of 1 or more snaps.
    rig->speed = 30.f;
    // 30 × 0.1 is 3, so the share must be capped at 1; an uncapped blend would swing past the
    // goal.
    Frames(1, 0.1f);
    ExpectNear(rig->transform().forward(), towardsCentre, "snapped");
}

TEST_F(CameraControllerTest, OffTheCircleItSlidesBehindThePlayerAtItsOwnHeight) {
    for (MapData::Type type : {MapData::Type::Train, MapData::Type::Square}) {
        SCOPED_TRACE(testing::Message() << "arena " << static_cast<int>(type));
        arena.type = type;
        // The previous pass leaves the rig on the goal, where the half-way check would fail, so
        // each arena type starts from the same place.
        rig->transform().SetPosition({1.f, 7.f, 2.f});
        const Quaternion turned = rig->transform().rotation();
        // Player x 4, the rig's own height 7, and player z -3 plus 5, which is 2. The rig already
        // stands at z 2, so only x has to change.
        const Vector3 goal(4.f, 7.f, 2.f);

        rig->speed = 5.f;
        Frames(1, 0.1f);
        ExpectNear(rig->transform().position(), Lerp(Vector3(1.f, 7.f, 2.f), goal, 0.5f), "half way");
        rig->speed = 10.f;
        Frames(1, 0.1f);
        ExpectNear(rig->transform().position(), goal, "5 behind along +z, height kept");
        EXPECT_EQ(rig->transform().rotation(), turned) << "the rotation is left alone";
    }
}

TEST_F(CameraControllerTest, KeepsFollowingADeadPlayersLastPositionAndIgnoresNoPlayer) {
    arena.type = MapData::Type::Square;
    rig->speed = 10.f;
    // The player lies below the deck at y -3, which must not pull the rig down: the goal is x -2,
    // height 7 and z 6 + 5 = 11.
    player->transform().SetPosition({-2.f, -3.f, 6.f});
    player->SetActive(false);
    Frames(1, 0.1f);
    ExpectNear(rig->transform().position(), {-2.f, 7.f, 11.f}, "still the dead player's spot");

    rig->SetPlayer(nullptr);
    Frames(5, 0.1f);
    ExpectNear(rig->transform().position(), {-2.f, 7.f, 11.f}, "nothing to follow");
}

TEST_F(CameraControllerTest, ResizeFitsTheOrthographicSizeToTheScreen) {
    GameObject* eye = GameObject::Create("Main Camera");
    // The rig is never handed this camera, so the tag is what lets Resize find it.
    eye->SetTag("MainCamera");
    auto* camera = eye->AddComponent<Camera>();
    struct Case {
        int width, height;
        float size;
    };
    // Two formulas are covered, chosen by the width to height ratio. At 0.5625 and at 1.8 the size
    // is 2.75 × height / width, about 4.89 and 1.53; at 1.9 it is 0.5 + 2.5 × height / width,
    // about 1.82. The switch therefore lies between 1.8 and 1.9.
    for (const Case& c :
         {Case{540, 960, 2.75f * 960.f / 540.f}, Case{1900, 1000, 0.5f + 2.5f * 1000.f / 1900.f},
          Case{1800, 1000, 2.75f * 1000.f / 1800.f}}) {
        Screen::SetSize(c.width, c.height);
        rig->Resize();
        EXPECT_FLOAT_EQ(camera->orthographicSize, c.size) << c.width << " x " << c.height;
    }
    // The size is set through a static call rather than on the fixture, so the test itself puts
    // the portrait size back.
    Screen::SetSize(540, 960);
}

} // namespace
