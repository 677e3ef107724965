#include "framework/frames/StackUI.h"

#include "engine/content/Resources.h"
#include "engine/core/Destroy.h"
#include "engine/core/Find.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/ActionRegistry.h"

#include <algorithm>

namespace tarvix::common {

ENGINE_REGISTER_TYPE(StackUI, "StackUI") {}
ENGINE_REGISTER_ACTION(StackUI, Pop);
ENGINE_REGISTER_ACTION(StackUI, DismissAllFrames);

StackUI* StackUI::Instance() {
    if (!instance) instance = engine::FindObjectOfType<StackUI>();
    return instance.get();
}

std::string StackUI::TemplatePath(const std::string& className) {
    return className + "/" + className;
}

MonoFrame* StackUI::Open(const std::string& className, TakeFrameFn take, const std::any& data,
                         bool dismissCurrent, bool pauseCurrent) {
    const std::string path = TemplatePath(className);
    auto* prefab = engine::Resources::Load<engine::GameObject>(path);
    if (!prefab) {
        engine::Log::Error("{} not found!", path);
        return nullptr;
    }
    engine::GameObject* object = engine::Instantiate(*prefab, &transform());
    MonoFrame* frame = take(*object);
    if (!frame) {
        // Content error: a template without its frame class would sit on screen with nothing to close it.
        engine::Log::Error("{} has no {} component", path, className);
        engine::DestroyImmediate(object);
        return nullptr;
    }
    engine::Ref<MonoFrame> opened(frame);

    MonoFrame* current = Current();
    if (dismissCurrent && current) {
        frames.pop_back();
        current->SetListener(nullptr);
        current->Dismiss();
    } else if (pauseCurrent && current) {
        current->Pause();
    }
    // The current frame's callbacks may have done anything, the new frame's destruction included.
    if (!opened) return nullptr;
    frames.push_back(opened);
    frame->SetListener(this);
    frame->Show(data);
    return opened.get();
}

void StackUI::Pop() {
    if (MonoFrame* current = Current()) current->Dismiss();
}

void StackUI::DismissAllFrames() {
    while (MonoFrame* current = Current()) {
        frames.pop_back();
        current->SetListener(nullptr);
        current->Dismiss();
    }
}

MonoFrame* StackUI::Current() {
    DropDestroyed();
    return frames.empty() ? nullptr : frames.back().get();
}

const std::vector<engine::Ref<MonoFrame>>& StackUI::GetFrames() {
    DropDestroyed();
    return frames;
}

void StackUI::OnDismissed(MonoFrame& frame) {
    frame.SetListener(nullptr);
    DropDestroyed();
    auto it = std::find(frames.begin(), frames.end(), &frame);
    if (it == frames.end()) return;
    const bool wasCurrent = it + 1 == frames.end();
    // A frame dismissed from below the top (closed while another was opened over it) leaves the
    // stack too: left behind, it would read as an empty top once destroyed and block Pop.
    frames.erase(it);
    if (!wasCurrent) return;
    if (MonoFrame* next = Current()) next->Resume();
}

void StackUI::LateUpdate() {
    // Under a backdrop at full opacity the scene shows only faintly; drawing it anew each
    // frame costs as much as the rest of the frame, so it is drawn once and shown again until the
    // backdrop starts to go.
    const auto& open = GetFrames();
    const bool covered = std::any_of(open.begin(), open.end(), [](const engine::Ref<MonoFrame>& frame) {
        return frame->BackdropCoversScene();
    });
    engine::SceneRenderer::HoldScene(this, covered);
}

void StackUI::OnDisable() {
    engine::SceneRenderer::HoldScene(this, false);
}

void StackUI::DropDestroyed() {
    std::erase_if(frames, [](const engine::Ref<MonoFrame>& f) { return !f; });
}

} // namespace tarvix::common
