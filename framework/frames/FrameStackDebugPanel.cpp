// The frame stack's panel of the F1 overlay: the open frames, bottom first.
#include "framework/frames/StackUI.h"

#include "engine/core/DebugPanels.h"

#include <fmt/format.h>

namespace tarvix::common {

namespace {

// Prints the stack's open frames from bottom to top, numbered from 1, marking the last as current
// and inactive ones as paused.
void DrawFrameStack(engine::DebugCanvas& canvas) {
    StackUI* stack = StackUI::Instance();
    if (!stack) {
        canvas.Text("no frame stack in the scene");
        return;
    }
    // GetFrames first drops destroyed frames, so the count covers live ones only.
    const auto& frames = stack->GetFrames();
    canvas.Text(fmt::format("open frames {}", frames.size()));
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const MonoFrame* frame = frames[i].get();
        if (!frame) continue;
        // New frames are pushed at the back: of three, index 2 is the current one.
        const bool top = i + 1 == frames.size();
        canvas.Text(fmt::format("  {}. {}{}{}", i + 1, frame->gameObject().name(), top ? " (current)" : "",
                                frame->gameObject().activeSelf() ? "" : " (paused)"));
    }
}

[[maybe_unused]] const bool registered = engine::DebugPanels::Add("Frame stack", &DrawFrameStack);

} // namespace

} // namespace tarvix::common
