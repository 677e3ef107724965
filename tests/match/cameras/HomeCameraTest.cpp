/*
 * Checks a camera that slides its local height between a closed and an open value when shop events
 * arrive. Tests send an event through the shared dispatcher, advance frames of 0.02 s and read the
 * height back. The dispatcher outlives a single test, so the fixture clears it at both ends to
 * keep one test's listeners out of the next.
 */
#include "match/cameras/HomeCamera.h"

#include "framework/events/EventDispatcher.h"
#include "tests/support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

using namespace engine;
using floatfall::HomeCamera;
using tarvix::common::EventDispatcher;
using tarvix::common::EventKey;

namespace {

class HomeCameraTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Clearing comes before the component is added; done afterwards it would also drop the
        // listeners that component registers.
        EventDispatcher::ClearAll();
        // The camera sits under a rig, so the slide is in local height.
        GameObject* rig = GameObject::Create("Rig");
        // With the rig at 100, a slide that wrote world height by mistake would show up at once:
        // 9.5 in the world is -90.5 locally.
        rig->transform().SetPosition({0.f, 100.f, 0.f});
        GameObject* eye = GameObject::Create("Camera");
        eye->transform().SetParent(&rig->transform(), false);
        eye->transform().SetLocalPosition({1.f, 5.5f, -3.f});
        camera = eye->AddComponent<HomeCamera>();
        camera->close = 5.5f;
        camera->open = 9.5f;
        camera->time = 0.5f;
    }
    void TearDown() override {
        EventDispatcher::ClearAll();
        EngineTest::TearDown();
    }
    float Height() const { return camera->transform().localPosition().y; }
    static void Send(EventKey key) { EventDispatcher::Instance().Dispatch(key); }

    HomeCamera* camera = nullptr;
};

TEST_F(HomeCameraTest, SlidesUpWhileTheShopIsOpenAndBackWhenItCloses) {
    Send(EventKey::OPEN_SHOP);
    // 15 frames are 0.3 s of the 0.5 s slide, so the height is strictly between the ends. The next
    // 15 reach 0.6 s, past the end, where it must have settled on the target.
    Frames(15, 0.02f);
    EXPECT_GT(Height(), 5.5f);
    EXPECT_LT(Height(), 9.5f) << "still sliding at 0.3 s";
    Frames(15, 0.02f);
    EXPECT_FLOAT_EQ(Height(), 9.5f);
    EXPECT_EQ(camera->transform().localPosition().x, 1.f) << "only the height moves";
    EXPECT_EQ(camera->transform().localPosition().z, -3.f);

    Send(EventKey::CLOSE_SHOP);
    Frames(30, 0.02f);
    EXPECT_FLOAT_EQ(Height(), 5.5f);
}

TEST_F(HomeCameraTest, ClosingDuringTheSlideTurnsBackFromTheCurrentHeight) {
    Send(EventKey::OPEN_SHOP);
    Frames(10, 0.02f);
    const float midway = Height();
    ASSERT_GT(midway, 5.5f);

    Send(EventKey::CLOSE_SHOP);
    Frames(1, 0.02f);
    // One frame is enough to tell: a closing slide that began at the open height, or an opening
    // slide still running, would put the camera above midway.
    EXPECT_LT(Height(), midway) << "the opening slide no longer pulls upwards";
    EXPECT_GT(Height(), 5.5f);
    Frames(30, 0.02f);
    EXPECT_FLOAT_EQ(Height(), 5.5f);
}

TEST_F(HomeCameraTest, DefaultHeightsDoNotMoveAndADisabledCameraIgnoresTheShop) {
    // Open now equals close, so the slide has no distance to cover.
    camera->open = 5.5f;
    Send(EventKey::OPEN_SHOP);
    Frames(30, 0.02f);
    EXPECT_FLOAT_EQ(Height(), 5.5f);

    // Restoring a real distance gives the next check its meaning, since an enabled camera would
    // now rise to 9.5.
    camera->open = 9.5f;
    camera->SetEnabled(false);
    Send(EventKey::OPEN_SHOP);
    Frames(30, 0.02f);
    EXPECT_FLOAT_EQ(Height(), 5.5f);
}

} // namespace
