#include "framework/frames/MonoFrame.h"

#include "engine/core/Destroy.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/ActionRegistry.h"

namespace tarvix::common {

ENGINE_REGISTER_TYPE(MonoFrame, "MonoFrame") {
    type.Field("fadeC", &MonoFrame::fadeC).Field("mainC", &MonoFrame::mainC);
}
ENGINE_REGISTER_ACTION(MonoFrame, OnCloseButtonClicked);

namespace {

/// A frame opened or closed over a frozen match (the revive popup's notice, the loss screen its
/// decline opens) would never move on game time, and its invisible backdrop would swallow every
/// touch: such animations run on real time.
bool OnRealTime() {
    return engine::Time::timeScale() <= 0.f;
}

/// Fades the image's opacity to `alpha`, replacing any fade already running on it.
void FadeTo(engine::Image& image, float alpha) {
    engine::Tweens::Kill(image);
    engine::Image* target = &image; // the tween dies with the image, so the pointer never dangles
    engine::Tweens::Fade(
        image, [target] { return target->color; }, [target](const engine::Color& c) { target->color = c; },
        alpha, MonoFrame::AnimationSeconds)
        .SetUpdate(OnRealTime());
}

} // namespace

void MonoFrame::OnEnable() {
    closing_ = false;
    if (engine::GameObject* panel = mainC.get()) {
        // A close still running (the frame was paused mid-close) is kept: it dismisses the frame
        // when it ends, while this newer tween is the one that shows.
        engine::Transform& t = panel->transform();
        t.SetLocalScale(engine::Vec3::zero);
        engine::Tweens::Scale(t, 1.f, AnimationSeconds)
            .SetEase(engine::Ease::OutBack)
            .SetUpdate(OnRealTime());
    } else {
        engine::Log::Error("{}: the frame has no panel (mainC) to animate", name());
    }
    if (engine::Image* fade = fadeC.get()) {
        fade->color.a = 0.f;
        FadeTo(*fade, BackdropAlpha);
    }
}

void MonoFrame::Show(const std::any&) {
    gameObject().SetActive(true);
    if (IFrameListener* listener = Listener()) listener->OnShown(*this);
}

void MonoFrame::Dismiss() {
    engine::Destroy(&gameObject());
    if (IFrameListener* listener = Listener()) listener->OnDismissed(*this);
}

void MonoFrame::Pause() {
    gameObject().SetActive(false);
    if (IFrameListener* listener = Listener()) listener->OnPaused(*this);
}

void MonoFrame::Resume() {
    if (gameObject().activeSelf()) return;
    gameObject().SetActive(true);
    if (IFrameListener* listener = Listener()) listener->OnResumed(*this);
}

IFrameListener* MonoFrame::Listener() const {
    if (listenerIsObject_ && !listenerObject_) return nullptr;
    return listener_;
}

void MonoFrame::SetListener(IFrameListener* listener) {
    listener_ = listener;
    auto* object = dynamic_cast<engine::Object*>(listener);
    listenerObject_ = object;
    listenerIsObject_ = object != nullptr;
}

bool MonoFrame::BackdropCoversScene() const {
    const engine::Image* fade = fadeC.get();
    return !closing_ && isActiveAndEnabled() && fade && fade->isActiveAndEnabled() &&
           fade->color.a >= BackdropAlpha;
}

void MonoFrame::OnCloseButtonClicked() {
    closing_ = true;
    if (engine::Image* fade = fadeC.get()) FadeTo(*fade, 0.f);
    engine::GameObject* panel = mainC.get();
    if (!panel) {
        // Nothing to animate: waiting for a tween that never runs would leave the frame open.
        Dismiss();
        return;
    }
    engine::Transform& t = panel->transform();
    // Replaces the opening (closed within 0.2 s) or an earlier close (a double tap): one Dismiss.
    engine::Tweens::Kill(t);
    engine::Ref<MonoFrame> self(this);
    engine::Tweens::Scale(t, ClosedScale, AnimationSeconds)
        .SetEase(engine::Ease::InBack)
        .SetUpdate(OnRealTime())
        .OnComplete([self] {
            if (MonoFrame* frame = self.get()) frame->Dismiss();
        });
}

} // namespace tarvix::common
