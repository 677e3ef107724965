#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <string>

namespace engine {

/// A playing sound inside a backend; 0 means none. Ids are never reused.
using VoiceId = std::uint64_t;

/// What to start. Effects play on mixer channels; a streamed voice is the one music stream, and
/// starting another streamed voice ends the previous one.
struct VoiceDesc {
    AudioClipPtr clip;
    float gain = 1.f; // 0..1, everything included: source volume, one-shot scale, mute
    bool loop = false;
    bool stream = false;
    // Who asked, and how, for the record a silent backend keeps.
    float volume = 1.f;      // source volume × volume scale, before mute
    float volumeScale = 1.f; // the one-shot's scale; 1 for Play
    bool oneShot = false;
    bool muted = false;
    std::string sourceName;
    ObjectHandle source;
};

/// Where sounds go: the sound device through SDL_mixer, or nowhere (headless). Main thread only.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Ids come from one counter for the whole process, so a voice kept across a change of backend
    /// can never name a new backend's voice.
    static VoiceId NewVoiceId() { return nextVoiceId_++; }
    /// "mixer" or "silent", for log lines.
    virtual const char* name() const = 0;
    /// Starts a voice; 0 when it cannot play (no free channel, no clip).
    virtual VoiceId Start(const VoiceDesc& desc) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    /// Holds every voice where it is, those started meanwhile included (something covers the game,
    /// such as a full-screen advertisement); on release the voices paused one by one stay paused.
    virtual void SetAllPaused(bool paused) = 0;
    virtual void SetGain(VoiceId voice, float gain) = 0;
    /// Started and neither stopped nor finished; a paused voice is still playing.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    /// Once per frame with the frame's unscaled seconds: notices voices that have ended.
    virtual void Update(float unscaledSeconds) = 0;
    virtual void StopAll() = 0;

private:
    static inline VoiceId nextVoiceId_ = 1;
};

} // namespace engine
