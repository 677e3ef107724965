#include "framework/utilities/RippleButton.h"

#include "framework/events/EventDispatcher.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/framework/sound/SoundRig.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"

#include <algorithm>

using namespace tarvix::common;
using engine::ScriptedInput;
using engine::Vector3;

namespace {

/// A 200×100 ripple button in the middle of the screen that counts its clicks, with a sound
/// controller to play the button sound on.
class RippleButtonTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        EventDispatcher::ClearAll();
        rig = soundtest::MakeController();
        engine::Image* image = Box("button", {0.f, 0.f}, {200.f, 100.f});
        button = image->gameObject().AddComponent<RippleButton>();
        button->onClick.AddListener([this] { ++clicks; });
        Frames(1); // the button starts and takes its resting scale
        engine::AudioSystem::ClearRecorded();
    }
    void TearDown() override {
        EventDispatcher::ClearAll();
        UiFixture::TearDown();
    }
    float Scale() const { return button->transform().localScale().x; }
    int ClickSounds() const {
        const auto& played = engine::AudioSystem::Recorded();
        return static_cast<int>(std::count_if(played.begin(), played.end(), [](const engine::PlayedSound& p) {
            return p.clip == "sounds/buttonClick";
        }));
    }

    soundtest::ControllerRig rig;
    RippleButton* button = nullptr;
    int clicks = 0;
};

} // namespace

TEST_F(RippleButtonTest, PressingGrowsOnRealTimeAndReleasingRestoresAtOnce) {
    // The match may be frozen: the press still animates, on real time.
    engine::Time::SetTimeScale(0.f);
    ScriptedInput::Press(Pixel({0.f, 0.f}));
    Frames(1, 0.02f);
    EXPECT_NEAR(Scale(), 1.04f, 1e-4f); // 0.02 of the 0.1 s towards 1.2
    Frames(2, 0.02f);
    EXPECT_NEAR(Scale(), 1.12f, 1e-4f);
    Frames(5, 0.02f);
    EXPECT_NEAR(Scale(), 1.2f, 1e-4f);
    ScriptedInput::Release();
    Frames(1, 0.02f);
    EXPECT_FLOAT_EQ(Scale(), 1.f);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ClickSounds(), 1);
}

TEST_F(RippleButtonTest, ATapFiresAndSoundsAsItsSwitchesSay) {
    struct Case {
        const char* what;
        bool interactable;
        bool playSoundClick;
        int clicks;
        int sounds;
        bool grows;
    };
    const Case cases[] = {
        {"interactable with sound", true, true, 1, 1, true},
        {"interactable, silent", true, false, 1, 0, true},
        {"not interactable", false, true, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clicks = 0;
        engine::AudioSystem::ClearRecorded();
        button->interactable = c.interactable;
        button->playSoundClick = c.playSoundClick;
        ScriptedInput::Press(Pixel({0.f, 0.f}));
        Frames(2);
        EXPECT_EQ(Scale() > 1.f, c.grows);
        ScriptedInput::Release();
        Frames(1);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(ClickSounds(), c.sounds);
        EXPECT_FLOAT_EQ(Scale(), 1.f);
    }
}

TEST_F(RippleButtonTest, InvokeOnceFiresOnceUntilEnabledAgain) {
    button->invokeOnce = true;
    button->Click();
    button->Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(button->invoked);
    // Disabled and enabled again, it may fire once more.
    button->gameObject().SetActive(false);
    button->gameObject().SetActive(true);
    button->Click();
    button->Click();
    EXPECT_EQ(clicks, 2);
    button->ResetInvokeState();
    button->Click();
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(ClickSounds(), 3);
}

TEST_F(RippleButtonTest, AButtonThatCannotActLooksInactiveUntilItCanAgain) {
    engine::Image* label = Box("label", {0.f, 0.f}, {50.f, 20.f}, &button->gameObject());
    const auto tints = [&] {
        return std::vector<engine::Color>{button->GetComponent<engine::Image>()->tint(), label->tint()};
    };
    const std::vector<engine::Color> live(2, engine::Color(1.f));
    const std::vector<engine::Color> inactive(2, RippleButton::InactiveTint);
    button->invokeOnce = true;
    Frames(10);
    EXPECT_EQ(tints(), live);
    // Spent: dimmed with everything on it, in a frozen match too, and pressing it does not grow it.
    engine::Time::SetTimeScale(0.f);
    button->Click();
    Frames(10);
    EXPECT_EQ(tints(), inactive);
    ScriptedInput::Press(Pixel({0.f, 0.f}));
    Frames(10);
    EXPECT_FLOAT_EQ(Scale(), 1.f);
    ScriptedInput::Release();
    Frames(1);
    // Enabled again it may fire once more, and shows it.
    button->gameObject().SetActive(false);
    button->gameObject().SetActive(true);
    Frames(10);
    EXPECT_EQ(tints(), live);
    button->interactable = false;
    button->RefreshLook();
    Frames(10);
    EXPECT_EQ(tints(), inactive);
    engine::Time::SetTimeScale(1.f);
}

TEST_F(RippleButtonTest, StartExitShrinksFromThePressedScaleToTheRestingOne) {
    button->baseScale = Vector3(2.f);
    Frames(1, 0.05f);
    // Each step advances by the last frame's real duration: half way at once, there a frame later.
    button->StartExit();
    EXPECT_NEAR(Scale(), 2.2f, 1e-4f);
    Frames(1, 0.05f);
    EXPECT_FLOAT_EQ(Scale(), 2.f);
    Frames(2, 0.05f);
    EXPECT_FLOAT_EQ(Scale(), 2.f);
}
