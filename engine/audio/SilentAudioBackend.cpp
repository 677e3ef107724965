/*
 * Simulates playback by bookkeeping alone: Start logs a record and opens an entry in voices_,
 * Update ages the entries by unscaled seconds and drops those that reached their clip's length.
 * Time moves only in Update, so without calls to it a started voice never ends by itself.
 * streamVoice_ names the current stream voice, 0 for none, and every path that removes a voice
 * keeps it in step.
 */
#include "engine/audio/SilentAudioBackend.h"

#include "engine/core/Time.h"

namespace engine {

VoiceId SilentAudioBackend::Start(const VoiceDesc& desc) {
    // Without a clip nothing is recorded either, and 0 stands for "no voice".
    if (!desc.clip) return 0;
    PlayedSound record;
    record.clip = desc.clip->name();
    record.volume = desc.volume;
    record.volumeScale = desc.volumeScale;
    record.oneShot = desc.oneShot;
    record.loop = desc.loop;
    record.stream = desc.stream;
    record.muted = desc.muted;
    record.time = Time::timeAsDouble();
    record.unscaledTime = Time::unscaledTimeAsDouble();
    record.frame = Time::frameCount();
    record.source = desc.sourceName;
    record.sourceHandle = desc.source;
    recorded_.push_back(std::move(record));
    if (recorded_.size() > MaxRecords) recorded_.pop_front();

    // One stream at a time: a new one ends the one before. The ended stream's record stays in
    // recorded_.
    if (desc.stream && streamVoice_) Stop(streamVoice_);
    const VoiceId id = NewVoiceId();
    Voice& voice = voices_[id];
    voice.state = ActiveVoice{desc.clip->name(), desc.source, desc.gain, false, desc.stream};
    voice.length = desc.clip->length();
    voice.loop = desc.loop;
    if (desc.stream) streamVoice_ = id;
    return id;
}

void SilentAudioBackend::Stop(VoiceId voice) {
    voices_.erase(voice);
    if (voice == streamVoice_) streamVoice_ = 0;
}

void SilentAudioBackend::SetPaused(VoiceId voice, bool paused) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.state.paused = paused;
}

void SilentAudioBackend::SetGain(VoiceId voice, float gain) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.state.gain = gain;
}

bool SilentAudioBackend::IsPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    // Uses the same limit as Update: a 1.5 s clip has ended once elapsed is 1.5, while a loop runs
    // until stopped.
    return it != voices_.end() && (it->second.loop || it->second.elapsed < it->second.length);
}

std::vector<SilentAudioBackend::ActiveVoice> SilentAudioBackend::ActiveVoices() const {
    std::vector<ActiveVoice> out;
    for (const auto& [id, voice] : voices_)
        if (IsPlaying(id)) {
            out.push_back(voice.state);
            // Changed in the copy only, so a voice paused by itself stays paused after the common
            // pause is lifted.
            out.back().paused = voice.state.paused || allPaused_;
        }
    return out;
}

void SilentAudioBackend::Update(float unscaledSeconds) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (!v.state.paused && !allPaused_) v.elapsed += unscaledSeconds;
        if (!v.loop && v.elapsed >= v.length) {
            if (it->first == streamVoice_) streamVoice_ = 0;
            // erase returns the next entry, so only the other branch advances the iterator.
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

void SilentAudioBackend::StopAll() {
    voices_.clear();
    streamVoice_ = 0;
}

} // namespace engine
