/*
 * Plays clips on a music source and an effects source and mutes each by its stored switch. A
 * setter writes the switch and dispatches an event; the enabled controller listens for both events
 * and reads the switches back from the store. Awake settles which controller is the instance, and
 * Start then begins the background music through SoundManager, which calls back into
 * PlayMusicClip.
 */
#include "framework/sound/SoundController.h"

#include "framework/events/EventDispatcher.h"
#include "framework/settings/PrefStore.h"
#include "framework/sound/SoundManager.h"

#include "engine/core/Destroy.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

ENGINE_REGISTER_TYPE(tarvix::common::SoundController, "SoundController") {
    type.Field("music", &tarvix::common::SoundController::music);
    type.Field("sfx", &tarvix::common::SoundController::sfx);
}

namespace tarvix::common {

bool SoundController::SfxEnable() {
    return PrefStore::GetBool(SFX_KEY, true);
}

void SoundController::SetSfxEnable(bool value) {
    // The store must be written before the event: OnSwitchChanged ignores the payload and reads
    // the switch again, so the reverse order would apply the old value. With no controller alive
    // the value is still kept, and the next Awake applies it.
    PrefStore::SetBool(SFX_KEY, value);
    EventDispatcher::Instance().Dispatch(EventKey::SFX_CHANGE, value);
}

bool SoundController::SoundEnable() {
    return PrefStore::GetBool(SOUND_KEY, true);
}

void SoundController::SetSoundEnable(bool value) {
    PrefStore::SetBool(SOUND_KEY, value);
    EventDispatcher::Instance().Dispatch(EventKey::SOUND_CHANGE, value);
}

void SoundController::PlaySFXClip(const engine::AudioClipPtr& clip, float volumeScale) {
    if (engine::AudioSource* source = sfx.get())
        source->PlayOneShot(clip, volumeScale);
    else
        engine::Log::Warning("SoundController on {} has no sfx source", gameObject().name());
}

void SoundController::PlayMusicClip(const engine::AudioClipPtr& clip, float /*volume*/) {
    engine::AudioSource* source = music.get();
    if (!source) {
        engine::Log::Warning("SoundController on {} has no music source", gameObject().name());
        return;
    }
    // Play starts the clip the source holds, so the clip has to be assigned first.
    source->clip = clip;
    source->Play();
}

// Changes the live source only; the volume is not written to the store, and a missing source is
// skipped without a warning.
void SoundController::SetMusicVolume(float volume) {
    if (engine::AudioSource* source = music.get()) source->SetVolume(volume);
}

void SoundController::SetSfxVolume(float volume) {
    if (engine::AudioSource* source = sfx.get()) source->SetVolume(volume);
}

void SoundController::ApplySwitches() {
    // The switch means audible and the source wants muted, hence the negation: a stored false
    // mutes.
    if (engine::AudioSource* source = music.get()) source->SetMute(!SoundEnable());
    if (engine::AudioSource* source = sfx.get()) source->SetMute(!SfxEnable());
}

void SoundController::Awake() {
    ApplySwitches();
    gameObject().DontDestroyOnLoad();
    // The first controller finds no instance and falls through to claim it. A duplicate must
    // return after destroying its object, or instance would be pointed at the destroyed
    // controller.
    if (instance && instance.get() != this) {
        engine::DestroyImmediate(&gameObject());
        return;
    }
    instance = this;
}

void SoundController::Start() {
    // A duplicate placed in a later scene is gone before it could start; this guards the rest.
    if (instance.get() != this) return;
    SoundManager::Instance().PlayBackground();
}

void SoundController::OnEnable() {
    EventDispatcher::Instance().AddListener(EventKey::SFX_CHANGE, this, &SoundController::OnSwitchChanged);
    EventDispatcher::Instance().AddListener(EventKey::SOUND_CHANGE, this, &SoundController::OnSwitchChanged);
}

// Mirrors OnEnable key for key, so a disabled controller gets no more switch events.
void SoundController::OnDisable() {
    EventDispatcher::Instance().RemoveListener(EventKey::SFX_CHANGE, this, &SoundController::OnSwitchChanged);
    EventDispatcher::Instance().RemoveListener(EventKey::SOUND_CHANGE, this,
                                               &SoundController::OnSwitchChanged);
}

// Serves both events; whichever switch changed, both sources are brought in line.
void SoundController::OnSwitchChanged(const EventPayload&) {
    ApplySwitches();
}

} // namespace tarvix::common
