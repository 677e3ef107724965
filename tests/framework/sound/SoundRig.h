#pragma once

#include "framework/sound/SoundController.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace soundtest {

/// A controller object as content builds it: a looping music source, an effects source and the
/// controller, woken together once the references are set. Refs, since a duplicate controller
/// destroys its object as it wakes.
struct ControllerRig {
    engine::Ref<engine::GameObject> object;
    engine::Ref<tarvix::common::SoundController> controller;
    engine::Ref<engine::AudioSource> music;
    engine::Ref<engine::AudioSource> sfx;
};

inline ControllerRig MakeController(const std::string& name = "SoundController") {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->SetActive(false);
    auto* music = object->AddComponent<engine::AudioSource>();
    music->playOnAwake = false;
    music->loop = true;
    music->stream = true;
    auto* sfx = object->AddComponent<engine::AudioSource>();
    sfx->playOnAwake = false;
    auto* controller = object->AddComponent<tarvix::common::SoundController>();
    controller->music = music;
    controller->sfx = sfx;
    ControllerRig rig{object, controller, music, sfx};
    object->SetActive(true);
    return rig;
}

/// A short silent-free clip named like a content clip.
inline engine::AudioClipPtr Clip(const std::string& name, float seconds = 0.5f) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * 1000), 8000);
    return engine::AudioClip::Create(name, std::move(samples), 1, 1000);
}

} // namespace soundtest
