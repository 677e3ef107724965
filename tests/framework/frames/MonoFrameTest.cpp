#include "tests/framework/frames/FrameStackFixture.h"

#include "engine/core/Destroy.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

using namespace frametest;
using engine::Ref;

namespace {

/// Writes down what it is told.
class RecordingListener : public tarvix::common::IFrameListener {
public:
    void OnShown(tarvix::common::MonoFrame&) override { events.push_back("shown"); }
    void OnDismissed(tarvix::common::MonoFrame&) override { events.push_back("dismissed"); }
    void OnPaused(tarvix::common::MonoFrame&) override { events.push_back("paused"); }
    void OnResumed(tarvix::common::MonoFrame&) override { events.push_back("resumed"); }
    std::vector<std::string> events;
};

/// A frame built in code, with a panel and no backdrop.
FrameA* MakeFrame(bool withPanel = true) {
    engine::GameObject* object = engine::GameObject::Create("Frame");
    object->SetActive(false);
    auto* frame = object->AddComponent<FrameA>();
    if (withPanel) frame->mainC = engine::GameObject::Create("Panel", &object->transform());
    return frame;
}

} // namespace

TEST_F(FrameStackTest, AFrameReportsEachChangeToItsListener) {
    RecordingListener listener;
    FrameA* frame = MakeFrame();
    frame->SetListener(&listener);
    Ref<FrameA> kept = frame;

    frame->Show({});
    EXPECT_TRUE(frame->gameObject().activeSelf());
    frame->Pause();
    EXPECT_FALSE(frame->gameObject().activeSelf());
    frame->Resume();
    EXPECT_TRUE(frame->gameObject().activeSelf());
    // Resuming a visible frame does nothing at all.
    frame->Resume();
    EXPECT_EQ(frame->enables, 2);
    frame->Dismiss();
    EXPECT_EQ(listener.events, (std::vector<std::string>{"shown", "paused", "resumed", "dismissed"}));
    // The object goes at the end of the frame.
    EXPECT_TRUE(kept);
    Frames(1, 0.05f);
    EXPECT_FALSE(kept);
}

TEST_F(FrameStackTest, AFrameWithoutListenerOrPanelStillOpensAndCloses) {
    FrameA* frame = MakeFrame(/*withPanel=*/false);
    Ref<FrameA> kept = frame;
    frame->Show({});
    EXPECT_EQ(log.Count("the frame has no panel (mainC)", spdlog::level::err), 1);
    // Nothing to animate: the close dismisses at once instead of waiting for nothing.
    frame->OnCloseButtonClicked();
    Frames(1, 0.05f);
    EXPECT_FALSE(kept);
}

TEST_F(FrameStackTest, AListenerThatIsDestroyedReadsAsNone) {
    FrameA* frame = MakeFrame();
    frame->SetListener(stack);
    EXPECT_EQ(frame->Listener(), stack);
    engine::DestroyImmediate(&stack->gameObject());
    EXPECT_EQ(frame->Listener(), nullptr);
    frame->Show({});
    frame->Dismiss();
}
