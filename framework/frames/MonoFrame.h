#pragma once

#include "framework/frames/IFrame.h"
#include "framework/frames/IFrameListener.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace tarvix::common {

/// Base of every screen and popup opened through the frame stack. Its panel `mainC` grows in and
/// its backdrop `fadeC` fades in whenever the frame's object becomes enabled (on creation and on
/// every resume); the close button shrinks the panel and then dismisses the frame. Subclasses that
/// override OnEnable, Show, Dismiss or OnCloseButtonClicked call this class's version.
/// Content: {"$type": "MonoFrame", "mainC": {"ref": "Panel"}, "fadeC": {"ref": "", "component": "Image"}}.
class MonoFrame : public engine::Behaviour, public IFrame {
public:
    /// Seconds of the opening and closing animations: game time, or real time for an animation that
    /// starts while the time scale is 0.
    static constexpr float AnimationSeconds = 0.2f;
    /// Opacity the backdrop fades in to.
    static constexpr float BackdropAlpha = 0.8f;
    /// Scale the panel shrinks to while closing.
    static constexpr float ClosedScale = 0.5f;

    /// Full-screen backdrop whose opacity is animated; may be absent.
    engine::Ref<engine::Image> fadeC;
    /// The frame's panel, whose scale is animated; required.
    engine::Ref<engine::GameObject> mainC;

    /// Plays the opening animation.
    void OnEnable() override;
    /// Activates the object, then tells the listener. The base ignores `data`.
    void Show(const std::any& data) override;
    /// Destroys the object (at the end of the engine frame), then tells the listener.
    void Dismiss() override;
    /// Deactivates the object, then tells the listener.
    void Pause() override;
    /// Reactivates a paused frame (replaying the opening animation), then tells the listener.
    void Resume() override;
    /// Null once a listener that is an engine object has been destroyed.
    IFrameListener* Listener() const override;
    void SetListener(IFrameListener* listener) override;
    /// The animated close: shrinks the panel and fades the backdrop out over 0.2 s, then Dismiss.
    /// The frame stays on the stack until then.
    virtual void OnCloseButtonClicked();
    /// Whether the frame shows and its backdrop has faded all the way in (and is not fading out).
    bool BackdropCoversScene() const;

private:
    bool closing_ = false;
    IFrameListener* listener_ = nullptr;
    // A listener that is an engine object (the frame stack) is also held by handle, so that a
    // destroyed one reads as none instead of dangling.
    engine::Ref<engine::Object> listenerObject_;
    bool listenerIsObject_ = false;
};

} // namespace tarvix::common
