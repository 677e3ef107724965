/*
 * Exercises the device-dependent layout helpers and a timed self-destruction on live objects of
 * the test engine. The notch flag is static state shared by the fixture, the safe area and the
 * bars: a test sets it before building objects, and the teardown clears it. Tablet detection is
 * checked twice, as a plain function of size and dpi and as a remembered answer for the running
 * device.
 */
#include "framework/utilities/DelayDestroy.h"
#include "framework/utilities/Device.h"
#include "framework/utilities/SafeArea.h"
#include "framework/utilities/iPhoneX.h"

#include "tests/support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

using namespace tarvix::common;
using engine::GameObject;
using engine::Vector2;

namespace {

class DeviceLayoutTest : public testsupport::EngineTest {
protected:
    void TearDown() override {
        // Left true by the notch test, the flag would fail the test without a notch, which starts
        // by expecting false.
        Device::iPhoneX = false;
        EngineTest::TearDown();
    }
    /// A full-screen rectangle with a safe area of 100 units at the top and 50 at the bottom.
    engine::RectTransform* MakeSafeArea() {
        GameObject* object = GameObject::Create("Safe");
        // The object stays inactive until the margins are set, so SafeArea is not activated with
        // the values it was constructed with.
        object->SetActive(false);
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->anchorMin = {0.f, 0.f};
        rect->anchorMax = {1.f, 1.f};
        rect->sizeDelta = {0.f, 0.f};
        auto* area = object->AddComponent<SafeArea>();
        area->top = 100.f;
        area->bottom = 50.f;
        object->SetActive(true);
        return rect;
    }
};

} // namespace

TEST_F(DeviceLayoutTest, TheTabletTestLooksAtSizeOrShape) {
    struct Case {
        int width;
        int height;
        float dpi;
        bool tablet;
    };
    // With a dpi of 0 only the shape can decide: 1920 / 1080 = 1.78 is a phone, 1920 / 1200 = 1.6
    // a tablet. With a dpi, the pixel diagonal gives inches: 2203 / 400 = 5.5 and 2560 / 264 =
    // 9.7. An empty screen is no tablet.
    const Case cases[] = {
        {1080, 1920, 0.f, false},   // 16:9 phone
        {1200, 1920, 0.f, true},    // 16:10 tablet
        {2048, 1536, 0.f, true},    // 4:3, landscape
        {1080, 1920, 400.f, false}, // 5.5 inches
        {1536, 2048, 264.f, true},  // 9.7 inches
        {0, 0, 0.f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Device::LooksLikeTablet(c.width, c.height, c.dpi), c.tablet) << c.width << "x" << c.height;
}

TEST_F(DeviceLayoutTest, IsTabletIsDecidedOnceAndReported) {
    const bool first = Device::IsTablet();
    EXPECT_EQ(Device::IsTablet(), first);
    // Two calls but one log line: the second call must reuse the first answer. Either answer is
    // accepted, so the expected text follows `first`.
    EXPECT_EQ(log.Count(first ? "Device Detected: IsTablet ? True" : "Device Detected: IsTablet ? False",
                        spdlog::level::info),
              1);
}

TEST_F(DeviceLayoutTest, WithoutNotchTheLayoutIsLeftAloneAndTheBarsHide) {
    EXPECT_FALSE(Device::iPhoneX);
    engine::RectTransform* rect = MakeSafeArea();
    EXPECT_EQ(rect->sizeDelta, Vector2(0.f));
    EXPECT_EQ(rect->anchoredPosition, Vector2(0.f));
    GameObject* bars = GameObject::Create("Bars");
    bars->AddComponent<iPhoneX>();
    // No frame runs in between, so the bars must be switched off while the component is being
    // added.
    EXPECT_FALSE(bars->activeSelf());
}

TEST_F(DeviceLayoutTest, OnANotchedDeviceTheSafeAreaKeepsItsMarginsOnce) {
    Device::iPhoneX = true;
    engine::RectTransform* rect = MakeSafeArea();
    EXPECT_EQ(rect->sizeDelta, Vector2(0.f, -150.f));
    // The top edge moves down by 100 and the bottom edge up by 50, so the height shrinks by 150
    // and the centre shifts by (50 - 100) / 2 = -25.
    EXPECT_EQ(rect->anchoredPosition, Vector2(0.f, -25.f));
    // Enabling again starts from the rectangle as first seen.
    rect->gameObject().SetActive(false);
    // Working from the already reduced rectangle would take the margins twice and give -300.
    rect->gameObject().SetActive(true);
    EXPECT_EQ(rect->sizeDelta, Vector2(0.f, -150.f));
    GameObject* bars = GameObject::Create("Bars");
    bars->AddComponent<iPhoneX>();
    EXPECT_TRUE(bars->activeSelf());
}

TEST_F(DeviceLayoutTest, DelayDestroyRemovesItsObjectAfterItsTime) {
    struct Case {
        float time;
        int framesAlive; // frames of 0.1 s
    };
    for (const Case c : {Case{5.f, 49}, Case{0.5f, 4}}) {
        GameObject* object = GameObject::Create("Effect");
        object->SetActive(false);
        object->AddComponent<DelayDestroy>()->time = c.time;
        object->SetActive(true);
        // The Ref turns false once the object is destroyed; the raw pointer could not tell.
        engine::Ref<GameObject> effect = object;
        Frames(c.framesAlive, 0.1f);
        EXPECT_TRUE(effect) << c.time;
        // 5 s are 50 frames of 0.1 s: alive after 49, gone after 51. The exact frame is left open
        // because summed float steps may round either way.
        Frames(2, 0.1f);
        EXPECT_FALSE(effect) << c.time;
    }
}
