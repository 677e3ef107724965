/*
 * Exercises a stack of popup frames built from templates: opening, pausing, closing and dismissing
 * them, and what each step does to the frame below. Time is advanced by hand in fixed steps, so a
 * test can stop in the middle of an animation. Destroyed frames go at the end of a frame, which is
 * why tests hold them by Ref, run a frame and then check that the Ref reads false. The enables
 * counter tells a resumed frame from one that merely stayed open.
 */
#include "tests/framework/frames/FrameStackFixture.h"
#include "tests/support/RecordingCanvas.h"

#include "engine/content/ContentCheck.h"
#include "engine/core/Destroy.h"
#include "engine/core/Ref.h"
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <fstream>

using namespace frametest;
using engine::Ref;

namespace {
constexpr float Step = 0.05f; // four frames make the 0.2 s of an animation
}

TEST_F(FrameStackTest, ClosingTheTopFrameResumesTheOneBelowWithItsOpening) {
    // A opens: its panel grows from 0 and its backdrop fades in to 0.8 over 0.2 s.
    FrameA* a = stack->Show<FrameA>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(stack->Current(), a);
    EXPECT_EQ(&a->transform().parent()->gameObject(), &stack->gameObject());
    // The opening starts inside Show: the panel is already at 0 before a frame has run.
    EXPECT_EQ(PanelScale(*a), 0.f);
    EXPECT_EQ(BackdropAlpha(*a), 0.f);
    Frames(4, Step);
    EXPECT_FLOAT_EQ(PanelScale(*a), 1.f);
    EXPECT_FLOAT_EQ(BackdropAlpha(*a), 0.8f);

    // B opens over A: A is paused (hidden) and B is current.
    Ref<FrameB> b = stack->Show<FrameB>();
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_EQ(stack->Current(), b.get());
    EXPECT_EQ(stack->GetFrames().size(), 2u);
    Frames(4, Step);

    // B's close button: for 0.2 s B shrinks and fades but stays on top, and A stays paused.
    b->OnCloseButtonClicked();
    // Three steps make 0.15 s, just short of the end of the closing animation.
    Frames(3, Step);
    ASSERT_TRUE(b);
    EXPECT_EQ(stack->Current(), b.get());
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_LT(PanelScale(*b), 1.f);
    EXPECT_LT(BackdropAlpha(*b), 0.8f);

    // Then B is gone, and A is current and visible again, replaying its opening from the start.
    Frames(1, Step);
    // The fourth step completes 0.2 s; B's removal and A's return happen within that same frame.
    EXPECT_FALSE(b);
    EXPECT_EQ(stack->Current(), a);
    EXPECT_EQ(stack->GetFrames().size(), 1u);
    EXPECT_TRUE(a->gameObject().activeSelf());
    EXPECT_EQ(a->enables, 2);
    // Limits rather than exact zeros, since the replayed opening may already have advanced in the
    // frame that resumed A.
    EXPECT_LT(PanelScale(*a), 0.9f);
    EXPECT_LT(BackdropAlpha(*a), 0.5f);
    Frames(4, Step);
    EXPECT_FLOAT_EQ(PanelScale(*a), 1.f);
    EXPECT_FLOAT_EQ(BackdropAlpha(*a), 0.8f);
}

TEST_F(FrameStackTest, DismissCurrentDestroysTheTopWithoutResumingAnything) {
    FrameC* bottom = stack->Show<FrameC>();
    Ref<FrameA> a = stack->Show<FrameA>();
    // Dismissing A would normally bring the bottom frame back. Here B takes A's place directly, so
    // the bottom one stays paused.
    FrameB* b = stack->Show<FrameB>({}, /*dismissCurrent=*/true);
    // A leaves the stack at once; the frame below it is not resumed.
    ASSERT_EQ(stack->GetFrames().size(), 2u);
    EXPECT_EQ(stack->GetFrames()[0], bottom);
    EXPECT_EQ(stack->GetFrames()[1], b);
    Frames(1, Step);
    EXPECT_FALSE(a);
    EXPECT_FALSE(bottom->gameObject().activeSelf());
    // The single enable is from its own opening; a resume would have made it 2.
    EXPECT_EQ(bottom->enables, 1);
    EXPECT_TRUE(b->gameObject().activeSelf());
}

TEST_F(FrameStackTest, OpeningWithoutPausingKeepsTheCurrentFrameVisible) {
    FrameA* a = stack->Show<FrameA>();
    FrameB* b = stack->Show<FrameB>({}, false, /*pauseCurrent=*/false);
    EXPECT_TRUE(a->gameObject().activeSelf());
    EXPECT_EQ(stack->Current(), b);
}

TEST_F(FrameStackTest, TwoFramesOfOneClassAreTwoFrames) {
    FrameA* first = stack->Show<FrameA>();
    FrameA* second = stack->Show<FrameA>();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The stack does not look for an open frame of the same class; each Show makes a new instance.
    EXPECT_NE(first, second);
    EXPECT_EQ(stack->GetFrames().size(), 2u);
    EXPECT_EQ(stack->Current(), second);
    EXPECT_FALSE(first->gameObject().activeSelf());
}

TEST_F(FrameStackTest, DismissAllFramesEmptiesTheStackAndResumesNone) {
    Ref<FrameA> a = stack->Show<FrameA>();
    Ref<FrameB> b = stack->Show<FrameB>();
    Ref<FrameC> c = stack->Show<FrameC>();
    stack->DismissAllFrames();
    EXPECT_EQ(stack->Current(), nullptr);
    EXPECT_TRUE(stack->GetFrames().empty());
    // The dismissed objects still exist until the frame ends, so their counters can be read here,
    // before the next Frames call. A count of 1 means that neither was resumed while the ones
    // above it were removed.
    EXPECT_EQ(a->enables, 1);
    EXPECT_EQ(b->enables, 1);
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_FALSE(b->gameObject().activeSelf());
    Frames(1, Step);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_FALSE(c);
}

TEST_F(FrameStackTest, AFrameWithoutBackdropAnimatesOnlyItsPanel) {
    PanelOnly* frame = stack->Show<PanelOnly>();
    ASSERT_NE(frame, nullptr);
    // The template leaves the backdrop reference out, so it stays unset and the animation has to
    // skip it.
    EXPECT_FALSE(frame->fadeC);
    EXPECT_EQ(PanelScale(*frame), 0.f);
    Frames(4, Step);
    EXPECT_FLOAT_EQ(PanelScale(*frame), 1.f);
    // Its close still ends in a dismissal.
    Ref<PanelOnly> closing = frame;
    frame->OnCloseButtonClicked();
    Frames(4, Step);
    EXPECT_FALSE(closing);
    EXPECT_EQ(stack->Current(), nullptr);
    EXPECT_EQ(log.Count("", spdlog::level::err), 0);
}

TEST_F(FrameStackTest, AnEmptyStackHasNoCurrentFrameAndIgnoresClosing) {
    EXPECT_EQ(stack->Current(), nullptr);
    stack->Pop();
    stack->DismissAllFrames();
    EXPECT_TRUE(stack->GetFrames().empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(FrameStackTest, AMissingTemplateIsReportedAndChangesNothing) {
    FrameA* a = stack->Show<FrameA>();
    Unlisted* missing = nullptr;
    stack->Show<Unlisted>(missing);
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(log.Count("Unlisted/Unlisted not found!", spdlog::level::err), 1);
    EXPECT_EQ(log.Count("not found!"), 1);
    // The failed Show leaves A open and visible, so the current frame must not be paused before
    // the new one is known to exist.
    EXPECT_EQ(stack->Current(), a);
    EXPECT_TRUE(a->gameObject().activeSelf());
    EXPECT_EQ(stack->GetFrames().size(), 1u);
}

TEST_F(FrameStackTest, ATemplateWithoutItsFrameClassOpensNothing) {
    const std::filesystem::path file = dir / "resources" / "FrameB" / "FrameB.json";
    // Overwrites the template from the setup. The unnamed stream is closed at the end of this
    // statement, so the text is on disk before Show reads it.
    std::ofstream(file) << R"({"name": "FrameB", "components": [{"$type": "RectTransform"}]})";
    EXPECT_EQ(stack->Show<FrameB>(), nullptr);
    EXPECT_EQ(log.Count("FrameB/FrameB has no FrameB component", spdlog::level::err), 1);
    EXPECT_TRUE(stack->GetFrames().empty());
    // No half-made object is left behind under the stack.
    EXPECT_EQ(stack->transform().childCount(), 0);
}

TEST_F(FrameStackTest, TheOpenerGetsTheFrameAndItsPayloadArrives) {
    FrameA* frame = nullptr;
    stack->Show<FrameA>(frame, std::any(7));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(stack->Current(), frame);
    // The stack makes itself the listener of the frames it opens.
    EXPECT_EQ(frame->Listener(), stack);
    EXPECT_EQ(std::any_cast<int>(frame->lastData), 7);
}

TEST_F(FrameStackTest, AFrameClosedUnderANewerOneLeavesTheStack) {
    // A starts closing; before its 0.2 s are over, B opens over it (pausing it).
    Ref<FrameA> a = stack->Show<FrameA>();
    Frames(4, Step);
    a->OnCloseButtonClicked();
    Frames(1, Step);
    // About 0.05 s of A's close has passed. Opening B deactivates A's object, yet the remaining
    // 0.15 s must still run out and end in the dismissal.
    FrameB* b = stack->Show<FrameB>();
    // A's close still ends in its dismissal; B stays on top, and nothing is resumed.
    Frames(4, Step);
    EXPECT_FALSE(a);
    ASSERT_EQ(stack->GetFrames().size(), 1u);
    EXPECT_EQ(stack->Current(), b);
    // A was not on top when it went, so its removal must not resume B; a second enable would
    // replay B's opening.
    EXPECT_EQ(b->enables, 1);
    // Closing B then leaves an empty stack rather than a dead entry.
    stack->Pop();
    EXPECT_EQ(stack->Current(), nullptr);
    EXPECT_TRUE(stack->GetFrames().empty());
}

TEST_F(FrameStackTest, InstanceIsTheStackOfTheLoadedScene) {
    EXPECT_EQ(tarvix::common::StackUI::Instance(), stack);
    engine::Destroy(&stack->gameObject());
    Frames(1, Step);
    // Instance gives null once the stack is destroyed, not a stale pointer, and a stack created
    // later takes over.
    EXPECT_EQ(tarvix::common::StackUI::Instance(), nullptr);
    auto* next = engine::GameObject::Create("Stack 2")->AddComponent<tarvix::common::StackUI>();
    EXPECT_EQ(tarvix::common::StackUI::Instance(), next);
}

TEST_F(FrameStackTest, TemplatesAreFoundByTheRegisteredNameAndCheckedBeforeTheyAreOpened) {
    // Before any Show ran, the content check knows every frame class this program opens.
    engine::ContentCheckReport report = engine::CheckContent(dir.string());
    // Captures the report by reference, so after the second check below it searches the new
    // errors.
    auto mentions = [&](const std::string& text) {
        return std::count_if(report.errors.begin(), report.errors.end(),
                             [&](const std::string& e) { return e.find(text) != std::string::npos; });
    };
    EXPECT_EQ(mentions("class Unlisted is made from the template \"{0}/{0}\" but is not registered"), 1);
    EXPECT_EQ(mentions("Shop/Shop.json: missing, the template of Shop"), 1);
    EXPECT_EQ(mentions("FrameA"), 0);

    // The file carries the registered name, not the C++ class name, and Show finds it by that name
    // too.
    WriteTemplate("Shop", true);
    report = engine::CheckContent(dir.string());
    EXPECT_EQ(mentions("Shop"), 0);
    auto* shop = stack->Show<ShopScreenRenamed>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(stack->Current(), shop);
}

TEST_F(FrameStackTest, TheDebugPanelListsTheOpenFramesBottomFirst) {
    stack->Show<FrameA>();
    stack->Show<FrameB>();
    testsupport::RecordingCanvas canvas;
    canvas.DrawPanel("Frame stack");
    EXPECT_EQ(canvas.lines, (std::vector<std::string>{"open frames 2", "  1. FrameA(Clone) (paused)",
                                                      "  2. FrameB(Clone) (current)"}));
}

TEST_F(FrameStackTest, TheSceneIsHeldStillOnlyWhileABackdropCoversItFully) {
    using engine::SceneRenderer;
    stack->Show<PanelOnly>();
    // 1.5 s, well past the 0.2 s opening, so the scene is not moving merely because an animation
    // is still running.
    Frames(30, 0.05f);
    EXPECT_FALSE(SceneRenderer::sceneHeld()) << "a frame without a backdrop leaves the scene moving";

    // The last argument leaves the frame below unpaused.
    FrameA* popup = stack->Show<FrameA>({}, false, false);
    Frames(1, 0.05f);
    EXPECT_FALSE(SceneRenderer::sceneHeld()) << "the scene keeps moving while the backdrop fades in";
    Frames(10, 0.05f);
    EXPECT_TRUE(SceneRenderer::sceneHeld());

    // Closing lets the scene go at once, under the backdrop that fades out.
    popup->OnCloseButtonClicked();
    // A very short step: 0.01 s of the 0.2 s fade, so the backdrop is still nearly at full
    // strength when the hold is already released.
    Frames(1, 0.01f);
    EXPECT_FALSE(SceneRenderer::sceneHeld());
    // One second lets the close finish before the next frame is opened.
    Frames(20, 0.05f);

    stack->Show<FrameB>();
    Frames(10, 0.05f);
    ASSERT_TRUE(SceneRenderer::sceneHeld());
    stack->gameObject().SetActive(false);
    // No frame is run in between, so the release has to happen in the deactivation itself.
    EXPECT_FALSE(SceneRenderer::sceneHeld()) << "a stack that goes lets the scene go";
}
