#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"

#include <deque>
#include <memory>

namespace engine {

/// Owns the audio backend and does the per-frame bookkeeping. The backend is chosen on first use:
/// silent in headless runs (no device is opened), SDL_mixer otherwise, silent again when no device
/// and not even SDL's dummy driver can be opened.
class AudioSystem final : public EngineSystem {
public:
    /// Order among the engine systems: after input, before physics and rendering.
    static constexpr int Order = 50;

    static AudioBackend& Backend();
    /// The silent backend in use, or null while sound goes to a device.
    static SilentAudioBackend* Silent();
    /// What a silent run has started so far (empty when sound goes to a device).
    static const std::deque<PlayedSound>& Recorded();
    static void ClearRecorded();
    /// Closes the device (before SDL_Quit at exit); the next use opens a backend again.
    static void Shutdown();

    void BeginFrame() override;
    void OnReset() override;

private:
    static AudioSystem& Instance();
    std::unique_ptr<AudioBackend> backend_;
    bool backendIsHeadless_ = false;
};

} // namespace engine
