#include "engine/audio/AudioSystem.h"

#include "engine/audio/MixerAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

AudioSystem& AudioSystem::Instance() {
    static AudioSystem system;
    return system;
}

void AudioSystem::OpenDeviceInBackground() {
    AudioSystem& self = Instance();
    if (self.backend_ || self.opening_.valid() || Application::isHeadless()) return;
    self.opening_ = std::async(std::launch::async, OpenSoundDevice);
}

AudioBackend& AudioSystem::Backend() {
    AudioSystem& self = Instance();
    if (!self.backend_) {
        Engine::AddSystem(&self, Order);
        self.backendIsHeadless_ = Application::isHeadless();
        if (!self.backendIsHeadless_) {
            std::string problem;
            const std::string deviceProblem = self.opening_.valid() ? self.opening_.get() : OpenSoundDevice();
            self.backend_ = CreateMixerAudioBackend(deviceProblem, &problem);
            if (!self.backend_) Log::Error("No sound at all ({}); the game goes on silently", problem);
        }
        if (!self.backend_) self.backend_ = std::make_unique<SilentAudioBackend>();
    }
    return *self.backend_;
}

SilentAudioBackend* AudioSystem::Silent() {
    return dynamic_cast<SilentAudioBackend*>(&Backend());
}

const std::deque<PlayedSound>& AudioSystem::Recorded() {
    static const std::deque<PlayedSound> none;
    const SilentAudioBackend* silent = Silent();
    return silent ? silent->recorded() : none;
}

void AudioSystem::ClearRecorded() {
    if (SilentAudioBackend* silent = Silent()) silent->ClearRecorded();
}

void AudioSystem::Shutdown() {
    AudioSystem& self = Instance();
    // A device still opening is closed by the backend made for it.
    if (self.opening_.valid()) Backend();
    self.backend_.reset();
}

void AudioSystem::BeginFrame() {
    if (backend_) backend_->Update(Time::unscaledDeltaTime());
}

void AudioSystem::OnReset() {
    if (!backend_) return;
    // A reset may switch between headless and windowed runs; otherwise keep the open device.
    if (backendIsHeadless_ != Application::isHeadless() ||
        dynamic_cast<SilentAudioBackend*>(backend_.get())) {
        backend_.reset();
        return;
    }
    backend_->StopAll();
}

} // namespace engine
