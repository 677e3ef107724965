/*
 * Checks how the player's mover reads an on-screen joystick, using scripted touches. The fixture
 * builds the joystick during set-up, and each test creates the player only afterwards, because the
 * mover looks the joystick up when it is created. The tests then step frames and compare IsMoving
 * with the touch, or with the distance walked.
 */
#include "tests/match/movement/MotionScene.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/OnScreenJoystick.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

/// The player with the scene's on-screen joystick on a canvas.
class PlayerMoverJoystickTest : public motiontest::MotionTest {
protected:
    void SetUp() override {
        MotionTest::SetUp();
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* area = GameObject::Create("Joystick", &canvas->transform());
        area->AddComponent<RectTransform>();
        GameObject* ring = GameObject::Create("Ring", &area->transform());
        auto* ringRect = ring->AddComponent<RectTransform>();
        // Neither image is a raycast target, so ring and knob cannot take the touch themselves;
        // the joystick component sits on the area above them.
        ring->AddComponent<Image>()->raycastTarget = false;
        GameObject* knob = GameObject::Create("Knob", &ring->transform());
        auto* knobRect = knob->AddComponent<RectTransform>();
        knob->AddComponent<Image>()->raycastTarget = false;
        stick = area->AddComponent<OnScreenJoystick>();
        stick->background = ringRect;
        stick->handle = knobRect;
    }
    OnScreenJoystick* stick = nullptr;
};

} // namespace

TEST_F(PlayerMoverJoystickTest, MovingWhileTheJoystickIsPushed) {
    const motiontest::CharacterRig player = Player();
    auto* mover = static_cast<floatfall::PlayerMover*>(player.mover);
    Play();
    Steps(2);
    ASSERT_EQ(mover->onScreenJoystick.get(), stick) << "found in the scene when created";
    EXPECT_FALSE(mover->IsMoving());

    ScriptedInput::Press({270.f, 300.f});
    Steps(1);
    EXPECT_FALSE(mover->IsMoving()) << "a finger held still does not push the stick";
    // 30 px to the right of the press: the drag, not the contact, is what turns IsMoving true.
    ScriptedInput::Move({300.f, 300.f});
    Steps(1);
    EXPECT_TRUE(mover->IsMoving());
    ScriptedInput::Release();
    Steps(1);
    EXPECT_FALSE(mover->IsMoving());
}

TEST_F(PlayerMoverJoystickTest, WithoutAJoystickThePlayerNeverCountsAsMoving) {
    // The stick's parent is the canvas. It is switched off before Player() runs, so the mover's
    // lookup finds no active joystick and its reference stays null.
    stick->gameObject().transform().parent()->gameObject().SetActive(false);
    const motiontest::CharacterRig player = Player();
    auto* mover = static_cast<floatfall::PlayerMover*>(player.mover);
    Play();
    ScriptedInput::Press({270.f, 300.f});
    ScriptedInput::Move({320.f, 300.f});
    Steps(3);
    EXPECT_EQ(mover->onScreenJoystick.get(), nullptr);
    EXPECT_FALSE(mover->IsMoving());
    EXPECT_GT(glm::length(player.position()), 0.01f) << "steering itself does not need the joystick";
}
