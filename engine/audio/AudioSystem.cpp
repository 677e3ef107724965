/*
 * Hands out one process-wide audio backend, created by the first call that goes through Backend().
 * Shutdown, BeginFrame and OnReset look at the pointer directly, so none of them opens a device
 * just to close or update it. Once the backend has been dropped, references obtained earlier
 * dangle and the next Backend() call builds a new one.
 */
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

AudioBackend& AudioSystem::Backend() {
    AudioSystem& self = Instance();
    if (!self.backend_) {
        Engine::AddSystem(&self, Order);
        self.backendIsHeadless_ = Application::isHeadless();
        if (!self.backendIsHeadless_) {
            std::string problem;
            self.backend_ = CreateMixerAudioBackend(&problem);
            if (!self.backend_) Log::Error("No sound at all ({}); the game goes on silently", problem);
        }
        if (!self.backend_) self.backend_ = std::make_unique<SilentAudioBackend>();
    }
    return *self.backend_;
}

// Goes through Backend(), so merely asking may create the backend and open a device.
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
    Instance().backend_.reset();
}

void AudioSystem::BeginFrame() {
    if (backend_) backend_->Update(Time::unscaledDeltaTime());
}

void AudioSystem::OnReset() {
    if (!backend_) return;
    // A reset may switch between headless and windowed runs; otherwise keep the open device.
    if (backendIsHeadless_ != Application::isHeadless() ||
        dynamic_cast<SilentAudioBackend*>(backend_.get())) {
        // A silent backend is dropped even when the mode is unchanged, which discards its records
        // and voices and lets a windowed run try the device again.
        backend_.reset();
        return;
    }
    backend_->StopAll();
}

} // namespace engine
