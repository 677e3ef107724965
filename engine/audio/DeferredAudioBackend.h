#pragma once

#include "engine/audio/AudioBackend.h"

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Takes sounds while the sound device is still opening on another thread, so that nothing on the
/// main thread waits for the driver probing (a failed probe alone can take a fifth of a second).
/// Once the device has opened, the sounds started meanwhile start on the real backend in their
/// order, with the gain and pause they have by then; a sound stopped before is left out. After
/// that every call goes through, and the early voices keep the ids they were given.
class DeferredAudioBackend final : public AudioBackend {
public:
    /// Makes the real backend on the main thread from what the opening answered.
    using Factory = std::function<std::unique_ptr<AudioBackend>(const std::string& deviceProblem)>;

    DeferredAudioBackend(std::future<std::string> opening, Factory factory);

    /// The backend the sounds go to once the device has opened, else null.
    AudioBackend* opened() const { return real_.get(); }
    /// Waits for the device and makes the real backend now.
    AudioBackend& Open();

    const char* name() const override;
    VoiceId Start(const VoiceDesc& desc) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetAllPaused(bool paused) override;
    void SetGain(VoiceId voice, float gain) override;
    bool IsPlaying(VoiceId voice) const override;
    /// Makes the real backend when the device has opened; then passes the frame on.
    void Update(float unscaledSeconds) override;
    void StopAll() override;

private:
    struct Waiting {
        VoiceId id = 0;
        VoiceDesc desc;
        bool paused = false;
    };
    Waiting* FindWaiting(VoiceId voice);
    /// The real backend's id for `voice`: early voices were renamed when they started on it.
    VoiceId RealId(VoiceId voice) const;

    std::future<std::string> opening_;
    Factory factory_;
    std::unique_ptr<AudioBackend> real_;
    std::vector<Waiting> waiting_;       // in the order they were started
    std::map<VoiceId, VoiceId> renamed_; // early id → the real backend's
    bool allPaused_ = false;
};

} // namespace engine
