/*
 * Keeps one AudioBackend for the process, made on first request, and passes the engine's frame,
 * reset, pause and shutdown events on to it. Backend chooses between a silent, a deferred and a
 * directly opened one, while Silent looks through a deferred backend at the one behind it. The
 * pause flag lives here rather than in the backend, so it can be set before a backend exists.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/DeferredAudioBackend.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

std::unique_ptr<AudioBackend> DeviceBackend(const std::string& deviceProblem) {
    std::string problem;
    // The mixer's creation has already tried the dummy driver when it gives null, so the silent
    // backend is the last step and callers get a backend either way.
    if (auto mixer = CreateMixerAudioBackend(deviceProblem, &problem)) return mixer;
    Log::Error("No sound at all ({}); the game goes on silently", problem);
    return std::make_unique<SilentAudioBackend>();
}

/// The backend sounds really go to: the one behind a deferred backend once it has opened.
AudioBackend* Resolved(AudioBackend* backend) {
    auto* deferred = dynamic_cast<DeferredAudioBackend*>(backend);
    return deferred ? deferred->opened() : backend;
}

} // namespace

AudioSystem& AudioSystem::Instance() {
    static AudioSystem system;
    return system;
}

void AudioSystem::OpenDeviceInBackground() {
    AudioSystem& self = Instance();
    // opening_ stays valid from here until Backend moves it into the deferred backend, so a second
    // call starts no second opening.
    if (self.backend_ || self.opening_.valid() || Application::isHeadless()) return;
    self.opening_ = std::async(std::launch::async, OpenSoundDevice);
}

AudioBackend& AudioSystem::Backend() {
    AudioSystem& self = Instance();
    if (!self.backend_) {
        Engine::AddSystem(&self, Order);
        self.backendIsHeadless_ = Application::isHeadless();
        if (self.backendIsHeadless_)
            self.backend_ = std::make_unique<SilentAudioBackend>();
        else if (self.opening_.valid())
            self.backend_ = std::make_unique<DeferredAudioBackend>(std::move(self.opening_), DeviceBackend);
        else
            self.backend_ = DeviceBackend(OpenSoundDevice());
        // Hands over a pause requested before the backend existed; a deferred backend remembers it
        // until its device opens.
        self.backend_->SetAllPaused(self.paused_);
    }
    return *self.backend_;
}

SilentAudioBackend* AudioSystem::Silent() {
    // Asking creates the backend if there is none. While a deferred one is still opening, Resolved
    // gives null and so does this.
    return dynamic_cast<SilentAudioBackend*>(Resolved(&Backend()));
}

const std::deque<PlayedSound>& AudioSystem::Recorded() {
    static const std::deque<PlayedSound> none;
    const SilentAudioBackend* silent = Silent();
    return silent ? silent->recorded() : none;
}

void AudioSystem::ClearRecorded() {
    if (SilentAudioBackend* silent = Silent()) silent->ClearRecorded();
}

void AudioSystem::SetPaused(bool paused) {
    AudioSystem& self = Instance();
    if (paused == self.paused_) return;
    self.paused_ = paused;
    if (self.backend_) self.backend_->SetAllPaused(paused);
}

bool AudioSystem::isPaused() {
    return Instance().paused_;
}

void AudioSystem::Shutdown() {
    AudioSystem& self = Instance();
    // A device still opening is closed by the backend made for it.
    if (self.opening_.valid()) Backend();
    // Open waits for the opening thread and makes the real backend, whose destructor closes the
    // device. Dropping the deferred backend unopened would leave that device with no owner to
    // close it.
    if (auto* deferred = dynamic_cast<DeferredAudioBackend*>(self.backend_.get())) deferred->Open();
    self.backend_.reset();
}

void AudioSystem::BeginFrame() {
    if (backend_) backend_->Update(Time::unscaledDeltaTime());
}

void AudioSystem::OnReset() {
    paused_ = false;
    if (!backend_) return;
    backend_->SetAllPaused(false);
    // A reset may switch between headless and windowed runs; otherwise keep the open device.
    if (backendIsHeadless_ != Application::isHeadless() ||
        dynamic_cast<SilentAudioBackend*>(Resolved(backend_.get()))) {
        backend_.reset();
        return;
    }
    // A deferred backend that is still opening also gets here, since Resolved gives null for it:
    // it drops its waiting sounds and goes on opening.
    backend_->StopAll();
}

} // namespace engine
