#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"

#include <deque>
#include <future>
#include <memory>

namespace engine {

/// Owns the audio backend and does the per-frame bookkeeping. The backend is chosen on first use:
/// silent in headless runs (no device is opened), SDL_mixer otherwise, silent again when no device
/// and not even SDL's dummy driver can be opened.
class AudioSystem final : public EngineSystem {
public:
    /// Order among the engine systems: after input, before physics and rendering.
    static constexpr int Order = 50;

    /// Starts opening the sound device on another thread, so that a windowed start pays for the
    /// driver probing while the window opens and the first scene loads. Sounds started before it
    /// has opened play once it has (DeferredAudioBackend): none is lost and nothing waits for it.
    /// Does nothing headless or once a backend exists.
    static void OpenDeviceInBackground();
    static AudioBackend& Backend();
    /// The silent backend in use, or null while sound goes to a device.
    static SilentAudioBackend* Silent();
    /// What a silent run has started so far (empty when sound goes to a device).
    static const std::deque<PlayedSound>& Recorded();
    static void ClearRecorded();
    /// Holds music and effects where they are while something covers the game (a full-screen
    /// advertisement); sounds started meanwhile wait too. Main thread.
    static void SetPaused(bool paused);
    static bool isPaused();
    /// Closes the device (before SDL_Quit at exit); the next use opens a backend again.
    static void Shutdown();

    void BeginFrame() override;
    void OnReset() override;

private:
    static AudioSystem& Instance();
    std::unique_ptr<AudioBackend> backend_;
    std::future<std::string> opening_; // OpenSoundDevice's answer while it runs elsewhere
    bool backendIsHeadless_ = false;
    bool paused_ = false;
};

} // namespace engine
