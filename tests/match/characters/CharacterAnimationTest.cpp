/*
 * Checks a component that forwards animation parameters to a replaceable animator and turns a body
 * towards a direction. Make supplies the body but no animator, so a test that needs one attaches
 * it through SetAnimator. Turning involves no frame time here: each RotationBody call covers a
 * share of the remaining angle set by the rotation speed.
 */
#include "match/characters/CharacterAnimation.h"

#include "tests/support/EngineTest.h"

#include "engine/core/Transform.h"

using floatfall::CharacterAnimation;

namespace {

class CharacterAnimationTest : public testsupport::EngineTest {
protected:
    CharacterAnimation& Make() {
        engine::GameObject* o = engine::GameObject::Create("Character");
        auto* animation = o->AddComponent<CharacterAnimation>();
        animation->body = engine::GameObject::Create("Body", &o->transform());
        return *animation;
    }
};

TEST_F(CharacterAnimationTest, WithoutAnAnimatorEveryCallIsIgnored) {
    CharacterAnimation& a = Make();
    a.SetInt("animation", 1);
    a.SetFloat("Idle", 0.5f);
    a.SetBool("x", true);
    a.SetTrigger("Jump");
    // -1 stands for having no animator; the 1 written above was dropped, not stored.
    EXPECT_EQ(a.GetInt("animation"), -1);
}

TEST_F(CharacterAnimationTest, ParametersReachTheSkinsAnimator) {
    CharacterAnimation& a = Make();
    // The skin is not parented to the character, so the parameters can reach it only through
    // SetAnimator.
    auto* animator = engine::GameObject::Create("Skin")->AddComponent<engine::Animator>();
    a.SetAnimator(animator);
    a.SetInt("animation", 1);
    a.SetTrigger("Hit");
    EXPECT_EQ(a.GetInt("animation"), 1);
    EXPECT_TRUE(animator->IsTriggerSet("Hit"));
}

TEST_F(CharacterAnimationTest, TheDefaultSpeedTurnsTheBodyInOneCallAndASmallOnePartWay) {
    CharacterAnimation& a = Make();
    engine::Transform& body = a.body->transform();
    a.RotationBody({1.f, 0.f, 0.f});
    EXPECT_NEAR(engine::Angle(body.forward(), {1.f, 0.f, 0.f}), 0.f, 0.1f);
    // A share of 0.5 turns the body from +x half of the 90 degrees to +z, which is 45 degrees, the
    // direction (1, 0, 1).
    a.SetRotationSpeed(0.5f);
    a.RotationBody({0.f, 0.f, 1.f}); // half way from +x to +z
    EXPECT_NEAR(engine::Angle(body.forward(), {1.f, 0.f, 1.f}), 0.f, 0.5f);
    // A zero vector has no direction to face, so it must leave the rotation as it is.
    a.RotationBody({0.f, 0.f, 0.f}); // standing still keeps the facing
    EXPECT_NEAR(engine::Angle(body.forward(), {1.f, 0.f, 1.f}), 0.f, 0.5f);
}

} // namespace
