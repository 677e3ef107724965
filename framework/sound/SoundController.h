#pragma once

#include "framework/events/EventCallback.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace tarvix::common {

/// Owns the game's two audio sources, music and effects, and keeps their mute state in line with
/// two persisted switches. The first controller created survives scene loads and stays the
/// instance for the life of the process; a later one destroys its own object as it is created.
class SoundController : public engine::Behaviour {
public:
    static inline const std::string SFX_KEY = "sfxmode";
    static inline const std::string SOUND_KEY = "soundmode";

    /// Plays the background music.
    engine::Ref<engine::AudioSource> music;
    /// Plays every sound effect, as one-shots.
    engine::Ref<engine::AudioSource> sfx;

    /// The surviving controller; null before the first one is created, or once it is destroyed.
    static SoundController* Instance() { return instance.get(); }

    /// The effects switch ("sfxmode", default true): true means the effects source is audible.
    static bool SfxEnable();
    /// Stores the switch, then broadcasts SFX_CHANGE with `value`, on every write.
    static void SetSfxEnable(bool value);
    /// The music switch ("soundmode", default true): true means the music source is audible.
    static bool SoundEnable();
    /// Stores the switch, then broadcasts SOUND_CHANGE with `value`, on every write.
    static void SetSoundEnable(bool value);

    /// Plays `clip` once on the effects source at `volumeScale`, over whatever plays there.
    void PlaySFXClip(const engine::AudioClipPtr& clip, float volumeScale);
    /// Makes `clip` the music source's clip and starts it from the beginning; `volume` is not used.
    void PlayMusicClip(const engine::AudioClipPtr& clip, float volume);
    void SetMusicVolume(float volume);
    void SetSfxVolume(float volume);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Mutes each source whose switch is off, unmutes it otherwise (read from the store).
    void ApplySwitches();
    void OnSwitchChanged(const EventPayload& value);

    static inline engine::Ref<SoundController> instance;
};

} // namespace tarvix::common
