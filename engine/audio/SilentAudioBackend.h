#pragma once

#include "engine/audio/AudioBackend.h"

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace engine {

/// One sound that was started, as a silent run records it.
struct PlayedSound {
    std::string clip;        // the clip's name, e.g. "sounds/click"
    float volume = 1.f;      // source volume × volume scale, before mute
    float volumeScale = 1.f; // PlayOneShot's scale; 1 for Play
    bool oneShot = false;
    bool loop = false;
    bool stream = false;
    bool muted = false;
    double time = 0.0;         // game time when it started
    double unscaledTime = 0.0; // unscaled time when it started
    long long frame = 0;
    std::string source; // name of the source's object
    ObjectHandle sourceHandle;
};

/// Plays nothing and opens no device. Voices last as long as their clip, counted in unscaled time
/// (like real sound, they go on while the time scale is 0), and every start is recorded.
class SilentAudioBackend final : public AudioBackend {
public:
    /// The oldest records are dropped beyond this many, so long headless runs stay small.
    static constexpr std::size_t MaxRecords = 4096;

    const char* name() const override { return "silent"; }
    VoiceId Start(const VoiceDesc& desc) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetAllPaused(bool paused) override { allPaused_ = paused; }
    void SetGain(VoiceId voice, float gain) override;
    bool IsPlaying(VoiceId voice) const override;
    void Update(float unscaledSeconds) override;
    void StopAll() override;

    const std::deque<PlayedSound>& recorded() const { return recorded_; }
    void ClearRecorded() { recorded_.clear(); }
    /// A voice that is playing now, as a test sees it.
    struct ActiveVoice {
        std::string clip;
        ObjectHandle source;
        float gain = 1.f;    // what the listener would hear: 0 when muted
        bool paused = false; // by itself or with every voice
        bool stream = false;
    };
    /// The voices playing now, in the order they started.
    std::vector<ActiveVoice> ActiveVoices() const;

private:
    struct Voice {
        ActiveVoice state;
        double length = 0.0; // seconds
        double elapsed = 0.0;
        bool loop = false;
    };
    std::map<VoiceId, Voice> voices_; // ordered: ids grow with start time
    std::deque<PlayedSound> recorded_;
    VoiceId streamVoice_ = 0;
    bool allPaused_ = false;
};

} // namespace engine
