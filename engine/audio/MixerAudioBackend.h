#pragma once

#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>

namespace engine {

/// Opens the system's sound device through SDL_mixer: the slow part, where SDL probes its drivers.
/// Empty when it opened, the reason otherwise (the audio subsystem is shut again then). May run on
/// another thread while the main thread opens the window.
std::string OpenSoundDevice();

/// The SDL_mixer backend on the device OpenSoundDevice opened, `deviceProblem` being what it
/// returned. When no device opened it retries with SDL's "dummy" driver, so a machine without sound
/// still runs the game; null (with the reasons in `error`) only when even that fails.
std::unique_ptr<AudioBackend> CreateMixerAudioBackend(const std::string& deviceProblem, std::string* error);
/// Both steps on this thread.
std::unique_ptr<AudioBackend> CreateMixerAudioBackend(std::string* error);

} // namespace engine
