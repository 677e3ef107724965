#pragma once

#include <any>

namespace tarvix::common {

class IFrameListener;

/// A screen or popup that opens over the game and reports its changes to a listener.
class IFrame {
public:
    virtual ~IFrame() = default;

    /// Makes the frame visible; `data` is the opener's payload (empty when none).
    virtual void Show(const std::any& data) = 0;
    /// Closes the frame for good: its object is destroyed at the end of the frame.
    virtual void Dismiss() = 0;
    /// Hides the frame while another one is above it.
    virtual void Pause() = 0;
    /// Shows a paused frame again; nothing at all when it is visible already.
    virtual void Resume() = 0;

    /// Who is told about this frame's changes; null when nobody is.
    virtual IFrameListener* Listener() const = 0;
    virtual void SetListener(IFrameListener* listener) = 0;
};

} // namespace tarvix::common
