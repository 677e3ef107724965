#pragma once

// Internal to engine/audio (it includes SDL).

#include "engine/audio/AudioClip.h"

#include <SDL_rwops.h>

namespace engine {

/// A read-only stream that reads as the WAV file of `clip`: its header made here, its samples read
/// from the clip itself, which the stream keeps alive. The mixer streams music from it without a
/// second copy of the samples. SDL_RWclose frees it.
SDL_RWops* OpenClipAsWav(AudioClipPtr clip);

} // namespace engine
