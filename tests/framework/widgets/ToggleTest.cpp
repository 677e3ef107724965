/*
 * Builds MusicButton and SoundButton toggles in code and checks that a click flips the right
 * SoundController switch, mutes the matching source of the rig and repaints icon and label. The
 * names cross over: MusicButton works the effects switch, SoundButton the music switch. Both
 * switches are static, so their state outlasts a toggle and has to be set before one is made.
 */
#include "framework/widgets/MusicButton.h"
#include "framework/widgets/SoundButton.h"

#include "framework/events/EventDispatcher.h"
#include "framework/sound/SoundController.h"
#include "tests/framework/sound/SoundRig.h"
#include "tests/support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <functional>

using namespace tarvix::common;
using engine::Color;
using engine::GameObject;

namespace {

// Four different colours, so that mixing up on with off, or icon with label, fails a comparison.
const Color On{0.f, 1.f, 0.f, 1.f};
const Color Off{0.5f, 0.5f, 0.5f, 1.f};
const Color LabelOn{1.f, 1.f, 1.f, 1.f};
const Color LabelOff{0.f, 0.f, 0.f, 1.f};

class ToggleTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The dispatcher is global: clearing it here and in TearDown keeps listeners from crossing
        // between tests.
        EventDispatcher::ClearAll();
        rig = soundtest::MakeController();
    }
    void TearDown() override {
        EventDispatcher::ClearAll();
        EngineTest::TearDown();
    }
    /// A toggle of type T with an image and a label, enabled.
    template <class T> T* MakeToggle() {
        GameObject* object = GameObject::Create("Toggle");
        // Inactive while the fields are filled, because enabling makes the toggle paint itself and
        // by then it needs its image, text and colours.
        object->SetActive(false);
        auto* toggle = object->AddComponent<T>();
        toggle->image = GameObject::Create("Icon", &object->transform())->AddComponent<engine::Image>();
        toggle->text = GameObject::Create("Label", &object->transform())->AddComponent<engine::Text>();
        toggle->imageOn = On;
        toggle->imageOff = Off;
        toggle->textOn = LabelOn;
        toggle->textOff = LabelOff;
        object->SetActive(true);
        return toggle;
    }
    static void ExpectShows(const Toggle& toggle, bool on) {
        EXPECT_EQ(toggle.text->text, on ? "ON" : "OFF");
        EXPECT_EQ(toggle.text->color, on ? LabelOn : LabelOff);
        EXPECT_EQ(toggle.image->color, on ? On : Off);
    }

    soundtest::ControllerRig rig;
};

} // namespace

TEST_F(ToggleTest, EachSoundToggleFlipsItsOwnSwitch) {
    struct Case {
        const char* what;
        // A std::function, since making a toggle needs the fixture captured; the switches below
        // are static functions, for which plain pointers do.
        std::function<Toggle*()> make;
        bool (*flipped)();
        bool (*untouched)();
        std::function<bool()> flippedSourceMuted;
        std::function<bool()> otherSourceMuted;
    };
    auto* self = this;
    const Case cases[] = {
        {"MusicButton drives the effects switch", [self] { return self->MakeToggle<MusicButton>(); },
         SoundController::SfxEnable, SoundController::SoundEnable, [self] { return self->rig.sfx->mute; },
         [self] { return self->rig.music->mute; }},
        {"SoundButton drives the music switch", [self] { return self->MakeToggle<SoundButton>(); },
         SoundController::SoundEnable, SoundController::SfxEnable, [self] { return self->rig.music->mute; },
         [self] { return self->rig.sfx->mute; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both switches go on before make(), because the toggle takes its look from the stored
        // state when enabled. It also undoes whatever the previous case left, so the first click
        // is a switch-off.
        SoundController::SetSfxEnable(true);
        SoundController::SetSoundEnable(true);
        Toggle* toggle = c.make();
        // Enabled while the switch is on: it shows ON.
        ExpectShows(*toggle, true);
        // A click turns the switch off, mutes its source at once and shows OFF.
        toggle->OnClick();
        EXPECT_FALSE(c.flipped());
        // The other switch and the other source are checked as well, so a toggle that drove both
        // would fail here.
        EXPECT_TRUE(c.untouched());
        EXPECT_TRUE(c.flippedSourceMuted());
        EXPECT_FALSE(c.otherSourceMuted());
        ExpectShows(*toggle, false);
        // Another click turns it back on.
        toggle->OnClick();
        EXPECT_TRUE(c.flipped());
        EXPECT_FALSE(c.flippedSourceMuted());
        ExpectShows(*toggle, true);
    }
}

TEST_F(ToggleTest, AToggleShowsTheStoredStateWhenEnabled) {
    SoundController::SetSfxEnable(false);
    MusicButton* toggle = MakeToggle<MusicButton>();
    // Nothing was clicked, so OFF can only come from the state read on enabling.
    ExpectShows(*toggle, false);
}
