/*
 * Checks that a bar listens to one event key and copies the number it carries into the image's
 * fill, limited to 0 to 1. The fixture puts both components on one object and runs a frame so that
 * the bar can subscribe; the tests then dispatch and read the fill.
 */
#include "match/presentation/ShowProcess.h"

#include "framework/events/EventDispatcher.h"

#include "engine/core/Destroy.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "tests/support/EngineTest.h"

using floatfall::ShowProcess;
using tarvix::common::EventDispatcher;
using tarvix::common::EventKey;

namespace {

class ShowProcessTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EventDispatcher::ClearAll();
        engine::GameObject* bar = engine::GameObject::Create("Bar");
        image = bar->AddComponent<engine::Image>();
        // None of the expected fills below equals 0.25, so an event that has no effect is noticed.
        image->fillAmount = 0.25f;
        bar->AddComponent<ShowProcess>()->eventDispatcher = EventKey::OnGemChanged;
        Frames(1);
    }
    void TearDown() override {
        EventDispatcher::ClearAll();
        EngineTest::TearDown();
    }
    engine::Image* image = nullptr;
};

TEST_F(ShowProcessTest, ANumberOfItsEventBecomesTheFillClamped) {
    struct Case {
        tarvix::common::EventPayload payload;
        float fill;
    };
    // The payloads are floats, a double and an int, and all count as numbers: 1.5 ends at 1 and
    // -2.0 at 0.
    const Case cases[] = {{0.6f, 0.6f}, {1.5f, 1.f}, {-2.0, 0.f}, {1, 1.f}};
    for (const Case& c : cases) {
        EventDispatcher::Instance().Dispatch(EventKey::OnGemChanged, c.payload);
        EXPECT_FLOAT_EQ(image->fillAmount, c.fill);
    }
}

TEST_F(ShowProcessTest, AnEventWithoutANumberOrAnotherKeyKeepsTheFill) {
    EventDispatcher::Instance().Dispatch(EventKey::OnGemChanged);
    // A bool is not taken for a number, or true would fill the bar to 1.
    EventDispatcher::Instance().Dispatch(EventKey::OnGemChanged, true);
    EventDispatcher::Instance().Dispatch(EventKey::OnCoinChanged, 0.9f);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.25f);
}

TEST_F(ShowProcessTest, ADestroyedBarNoLongerListens) {
    engine::Destroy(&image->gameObject());
    // The listeners are counted after a frame, once the destruction has been carried out.
    Frames(1);
    EXPECT_EQ(tarvix::common::IntEventObserver::Instance().ListenerCount(
                  static_cast<std::int32_t>(EventKey::OnGemChanged)),
              0);
    EventDispatcher::Instance().Dispatch(EventKey::OnGemChanged, 0.5f);
}

} // namespace
