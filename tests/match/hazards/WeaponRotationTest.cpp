#include "match/hazards/WeaponRotation.h"

#include "tests/match/hazards/HazardScene.h"

#include "engine/core/Transform.h"

#include <cmath>

using floatfall::WeaponRotation;
using tarvix::common::GameState;

namespace {

/// A blade turning 60 degrees per second under a pivot off the centre, in a match of four.
class WeaponRotationTest : public hazardtest::HazardTest {
protected:
    void SetUp() override {
        HazardTest::SetUp();
        Alive(4);
        engine::GameObject* pivot = engine::GameObject::Create("Pivot");
        pivot->transform().SetPosition({3.f, 0.f, 0.f});
        blade = engine::GameObject::Create("Blade", &pivot->transform())->AddComponent<WeaponRotation>();
        blade->speed = 60.f;
        Frames(1);
    }
    /// World yaw in degrees, 0..360.
    float Yaw() const {
        const float y = blade->transform().eulerAngles().y;
        return y < 0.f ? y + 360.f : y;
    }

    WeaponRotation* blade = nullptr;
};

TEST_F(WeaponRotationTest, TurnsAboutTheVerticalFromTheMatchStart) {
    Frames(30);
    EXPECT_EQ(Yaw(), 0.f);
    StartMatch();
    // From the next frame on, one degree per frame of 1/60 s.
    Frames(30);
    EXPECT_NEAR(Yaw(), 30.f, 0.01f);
    EXPECT_NEAR(blade->transform().eulerAngles().x, 0.f, 1e-3f);
}

TEST_F(WeaponRotationTest, StandsStillAtOnceAfterAWin) {
    StartMatch();
    Frames(11);
    const float before = Yaw();
    EndMatch(GameState::Win);
    Frames(60);
    EXPECT_FLOAT_EQ(Yaw(), before);
}

TEST_F(WeaponRotationTest, AfterALossItTurnsUntilAtMostOneCharacterIsLeft) {
    StartMatch();
    Frames(11);
    EndMatch(GameState::Lose);
    const float lost = Yaw();
    Frames(30);
    EXPECT_NEAR(Yaw(), lost + 30.f, 0.01f);
    // The last bot standing: the blade stops for good, even if more characters appeared again.
    Alive(1);
    Frames(2);
    const float stopped = Yaw();
    Alive(3);
    Frames(30);
    EXPECT_FLOAT_EQ(Yaw(), stopped);
}

TEST_F(WeaponRotationTest, NeverTurnsWhenTheMatchIsAlreadyOver) {
    root->SetState(GameState::Lose);
    Alive(1);
    tarvix::common::EventDispatcher::Instance().Dispatch(tarvix::common::EventKey::MANAGER_STARTGAME);
    Frames(30);
    EXPECT_EQ(Yaw(), 0.f);
}

} // namespace
