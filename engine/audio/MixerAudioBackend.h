#pragma once

#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>

namespace engine {

/// Opens the sound device through SDL_mixer. When no device can be opened it retries with SDL's
/// "dummy" driver, so a machine without sound still runs the game; null (with the reasons in
/// `error`) only when even that fails.
std::unique_ptr<AudioBackend> CreateMixerAudioBackend(std::string* error);

} // namespace engine
