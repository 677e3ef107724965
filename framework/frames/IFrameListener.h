#pragma once

namespace tarvix::common {

class MonoFrame;

/// Whoever keeps track of frames (the frame stack) is told when one is shown, dismissed, paused
/// or resumed.
class IFrameListener {
public:
    virtual ~IFrameListener() = default;

    virtual void OnShown(MonoFrame& frame) = 0;
    virtual void OnDismissed(MonoFrame& frame) = 0;
    virtual void OnPaused(MonoFrame& frame) = 0;
    virtual void OnResumed(MonoFrame& frame) = 0;
};

} // namespace tarvix::common
