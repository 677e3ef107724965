/*
 * Stands in for the real backend until the sound device has opened. Until then Start queues
 * descriptions under ids of its own, and calls on a voice edit the queue; Open replays the queue
 * on the backend the factory makes, and calls are forwarded from then on. Update polls the opening
 * without blocking, whereas calling Open directly waits for it.
 */
#include "engine/audio/DeferredAudioBackend.h"

#include <algorithm>
#include <chrono>

namespace engine {

DeferredAudioBackend::DeferredAudioBackend(std::future<std::string> opening, Factory factory)
    : opening_(std::move(opening)), factory_(std::move(factory)) {}

AudioBackend& DeferredAudioBackend::Open() {
    if (real_) return *real_;
    // get() blocks until the opening thread answers and may be called once per future; the check
    // of real_ above ensures that.
    real_ = factory_(opening_.get());
    // The global pause goes first, so that the queued sounds start held instead of being heard
    // briefly.
    real_->SetAllPaused(allPaused_);
    for (const Waiting& w : waiting_) {
        const VoiceId id = real_->Start(w.desc);
        // A sound the real backend does not start gets no entry in renamed_, and RealId passes its
        // early id on unchanged.
        if (!id) continue;
        renamed_[w.id] = id;
        if (w.paused) real_->SetPaused(id, true);
    }
    waiting_.clear();
    return *real_;
}

const char* DeferredAudioBackend::name() const {
    return real_ ? real_->name() : "opening";
}

VoiceId DeferredAudioBackend::Start(const VoiceDesc& desc) {
    if (real_) return real_->Start(desc);
    if (!desc.clip) return 0;
    // One music stream at a time, as on the device.
    if (desc.stream) std::erase_if(waiting_, [](const Waiting& w) { return w.desc.stream; });
    const VoiceId id = NewVoiceId();
    waiting_.push_back({id, desc, false});
    return id;
}

void DeferredAudioBackend::Stop(VoiceId voice) {
    if (real_) return real_->Stop(RealId(voice));
    std::erase_if(waiting_, [voice](const Waiting& w) { return w.id == voice; });
}

void DeferredAudioBackend::SetPaused(VoiceId voice, bool paused) {
    if (real_) return real_->SetPaused(RealId(voice), paused);
    if (Waiting* w = FindWaiting(voice)) w->paused = paused;
}

void DeferredAudioBackend::SetAllPaused(bool paused) {
    allPaused_ = paused;
    if (real_) real_->SetAllPaused(paused);
}

void DeferredAudioBackend::SetGain(VoiceId voice, float gain) {
    if (real_) return real_->SetGain(RealId(voice), gain);
    if (Waiting* w = FindWaiting(voice)) w->desc.gain = gain;
}

bool DeferredAudioBackend::IsPlaying(VoiceId voice) const {
    if (real_) return real_->IsPlaying(RealId(voice));
    // Nothing has started yet, so nothing has ended either.
    return std::any_of(waiting_.begin(), waiting_.end(), [voice](const Waiting& w) { return w.id == voice; });
}

void DeferredAudioBackend::Update(float unscaledSeconds) {
    // real_ is tested first because get() has left the future invalid by then, and waiting on it
    // would be undefined. The zero wait merely asks whether the answer is there.
    if (!real_ && opening_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) Open();
    if (real_) real_->Update(unscaledSeconds);
}

void DeferredAudioBackend::StopAll() {
    if (real_) return real_->StopAll();
    waiting_.clear();
}

DeferredAudioBackend::Waiting* DeferredAudioBackend::FindWaiting(VoiceId voice) {
    auto it =
        std::find_if(waiting_.begin(), waiting_.end(), [voice](const Waiting& w) { return w.id == voice; });
    return it == waiting_.end() ? nullptr : &*it;
}

VoiceId DeferredAudioBackend::RealId(VoiceId voice) const {
    const auto it = renamed_.find(voice);
    // Voices started after the opening carry the real backend's own ids and have no entry here.
    return it == renamed_.end() ? voice : it->second;
}

} // namespace engine
