/*
 * Turns an audio source's fields into voices on the current AudioBackend and keeps their ids so
 * they can be stopped, held or re-gained later. Play fills the one main voice and PlayOneShot
 * appends to a list; both describe the sound through Describe. Volume and mute changes reach
 * running voices through ApplyGain, at once from the setters, or from LateUpdate when the fields
 * differ from the values last applied. Disabling and destroying the source both end in StopVoices.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

ENGINE_REGISTER_TYPE(AudioSource, "AudioSource") {
    type.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("mute", &AudioSource::mute)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("stream", &AudioSource::stream)
        .Field("repeatWindowSeconds", &AudioSource::repeatWindowSeconds);
}

float AudioSource::GainFor(float volumeScale) const {
    if (mute) return 0.f;
    // The product is clamped, not its factors: volume 0.5 at scale 1.5 gives 0.75, and at scale 3
    // it gives 1.5, cut to 1.
    return std::clamp(volume * volumeScale, 0.f, 1.f);
}

VoiceDesc AudioSource::Describe(const AudioClipPtr& played, float volumeScale, bool oneShot) const {
    VoiceDesc desc;
    desc.clip = played;
    desc.gain = GainFor(volumeScale);
    desc.loop = !oneShot && loop;
    desc.stream = !oneShot && stream;
    // Unlike gain, this leaves mute out and does not cut the scaled result: volume 0.5 at scale 3
    // is 1.5 here while gain is 1.
    desc.volume = std::clamp(volume, 0.f, 1.f) * volumeScale;
    desc.volumeScale = volumeScale;
    desc.oneShot = oneShot;
    desc.muted = mute;
    desc.sourceName = gameObject().name();
    desc.source = handle();
    return desc;
}

bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    Log::Warning("Can not {} a disabled audio source ({})", what, gameObject().name());
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("play")) return;
    if (!clip) {
        Log::Warning("Audio source {} has no clip to play", gameObject().name());
        return;
    }
    AudioBackend& backend = AudioSystem::Backend();
    // main_ holds a single id, so the old voice is stopped before it is overwritten; otherwise it
    // would play on with nothing able to reach it.
    if (main_.id) backend.Stop(main_.id);
    main_ = Voice{backend.Start(Describe(clip, 1.f, false)), 1.f, false};
    appliedVolume_ = volume;
    appliedMute_ = mute;
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShotClip, float volumeScale) {
    if (!CanPlay("play a one-shot on")) return;
    if (!oneShotClip) {
        Log::Warning("PlayOneShot on {} was called with no clip", gameObject().name());
        return;
    }
    // A one-shot that has ended leaves the list first, so it no longer holds back a repeat even
    // when its window is still running.
    ForgetFinishedOneShots();
    const double now = Time::unscaledTimeAsDouble();
    const bool stacked = std::any_of(oneShots_.begin(), oneShots_.end(), [&](const Voice& v) {
        // With a window of 0.05, a copy started at 10.00 suppresses one at 10.03 but not one at
        // 10.06; with 0 the comparison fails and each request plays.
        return v.clipId == oneShotClip->id() && now - v.startedAt < repeatWindowSeconds;
    });
    if (stacked) return;
    const VoiceId id = AudioSystem::Backend().Start(Describe(oneShotClip, volumeScale, true));
    // A refused sound (id 0) is not stored, so list entries have a real id; ApplyGain and
    // StopVoices use them without checking.
    if (id) oneShots_.push_back(Voice{id, volumeScale, false, oneShotClip->id(), now});
    appliedVolume_ = volume;
    appliedMute_ = mute;
}

void AudioSource::Stop() {
    StopVoices();
}

void AudioSource::Pause() {
    auto pause = [](Voice& v) {
        if (!v.id || v.paused) return;
        AudioSystem::Backend().SetPaused(v.id, true);
        v.paused = true;
    };
    pause(main_);
    std::for_each(oneShots_.begin(), oneShots_.end(), pause);
}

void AudioSource::UnPause() {
    auto resume = [](Voice& v) {
        if (!v.id || !v.paused) return;
        AudioSystem::Backend().SetPaused(v.id, false);
        v.paused = false;
    };
    resume(main_);
    std::for_each(oneShots_.begin(), oneShots_.end(), resume);
}

bool AudioSource::isPlaying() const {
    if (!main_.id && oneShots_.empty()) return false;
    const AudioBackend& backend = AudioSystem::Backend();
    // The source's own paused flag is needed because a backend may report a held voice as playing,
    // as the mixer does.
    auto playing = [&](const Voice& v) { return v.id && !v.paused && backend.IsPlaying(v.id); };
    return playing(main_) || std::any_of(oneShots_.begin(), oneShots_.end(), playing);
}

void AudioSource::SetVolume(float newVolume) {
    volume = std::clamp(newVolume, 0.f, 1.f);
    ApplyGain();
}

void AudioSource::SetMute(bool muted) {
    mute = muted;
    ApplyGain();
}

void AudioSource::ApplyGain() {
    appliedVolume_ = volume;
    appliedMute_ = mute;
    // Backend() creates the backend on first use, so a source with no voices returns before it and
    // opens no sound device.
    if (!main_.id && oneShots_.empty()) return;
    AudioBackend& backend = AudioSystem::Backend();
    if (main_.id) backend.SetGain(main_.id, GainFor(main_.volumeScale));
    for (const Voice& v : oneShots_)
        backend.SetGain(v.id, GainFor(v.volumeScale));
}

void AudioSource::StopVoices() {
    if (!main_.id && oneShots_.empty()) return;
    AudioBackend& backend = AudioSystem::Backend();
    if (main_.id) backend.Stop(main_.id);
    for (const Voice& v : oneShots_)
        backend.Stop(v.id);
    main_ = {};
    oneShots_.clear();
}

void AudioSource::ForgetFinishedOneShots() {
    const AudioBackend& backend = AudioSystem::Backend();
    std::erase_if(oneShots_, [&](const Voice& v) { return !backend.IsPlaying(v.id); });
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    StopVoices();
}

void AudioSource::OnDestroy() {
    StopVoices();
}

void AudioSource::LateUpdate() {
    if (volume != appliedVolume_ || mute != appliedMute_) ApplyGain();
}

} // namespace engine
