#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <vector>

namespace engine {

/// Plays sounds from its object: its own `clip` (Play, Stop, Pause, UnPause) and any number of
/// overlapping one-shots (PlayOneShot). Volume and mute reach everything it is playing at once;
/// muting silences without stopping or rewinding. Disabling the source stops it.
class AudioSource : public Behaviour {
public:
    AudioClipPtr clip;
    float volume = 1.f; // 0..1
    bool mute = false;
    bool loop = false;
    /// Plays `clip` whenever the source becomes enabled.
    bool playOnAwake = true;
    /// Plays `clip` through the music stream (long clips); only one streamed clip plays at a time.
    bool stream = false;
    /// The same one-shot asked for again within this many seconds (unscaled) is heard once, since
    /// copies started together only add up towards full scale (a crowd bumping in one frame);
    /// 0 plays every one.
    float repeatWindowSeconds = 0.f;

    /// Starts `clip` from the beginning (again, when it is playing already).
    void Play();
    /// Stops the clip and every one-shot.
    void Stop();
    /// Holds the clip and every one-shot where they are; UnPause goes on from there.
    void Pause();
    void UnPause();
    /// Plays `oneShotClip` once at `volume` × `volumeScale`, over whatever the source plays already
    /// (unless the same clip started here less than `repeatWindowSeconds` ago).
    void PlayOneShot(const AudioClipPtr& oneShotClip, float volumeScale = 1.f);
    /// The clip or a one-shot is playing and not paused (a muted source still plays).
    bool isPlaying() const;
    /// Sets `volume` (clamped to 0..1) and applies it to what is playing now.
    void SetVolume(float newVolume);
    /// Sets `mute` and applies it to what is playing now.
    void SetMute(bool muted);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    /// Applies `volume` and `mute` written directly to the fields during the frame.
    void LateUpdate() override;

private:
    struct Voice {
        VoiceId id = 0;
        float volumeScale = 1.f;
        bool paused = false;
        std::uint64_t clipId = 0;
        double startedAt = 0.0; // unscaled seconds
    };
    float GainFor(float volumeScale) const;
    VoiceDesc Describe(const AudioClipPtr& played, float volumeScale, bool oneShot) const;
    void ApplyGain();
    void StopVoices();
    void ForgetFinishedOneShots();
    bool CanPlay(const char* what) const;

    Voice main_;
    std::vector<Voice> oneShots_;
    float appliedVolume_ = 1.f;
    bool appliedMute_ = false;
};

} // namespace engine
