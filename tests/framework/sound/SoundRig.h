#pragma once

#include "framework/sound/SoundController.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

#include <string>
#include <vector>

namespace soundtest {

/// A controller object as content builds it: a looping music source, an effects source and the
/// controller, woken together once the references are set.
struct ControllerRig {
    engine::GameObject* object = nullptr;
    tarvix::common::SoundController* controller = nullptr;
    engine::AudioSource* music = nullptr;
    engine::AudioSource* sfx = nullptr;
};

inline ControllerRig MakeController(const std::string& name = "SoundController") {
    ControllerRig rig;
    rig.object = engine::GameObject::Create(name);
    rig.object->SetActive(false);
    rig.music = rig.object->AddComponent<engine::AudioSource>();
    rig.music->playOnAwake = false;
    rig.music->loop = true;
    rig.music->stream = true;
    rig.sfx = rig.object->AddComponent<engine::AudioSource>();
    rig.sfx->playOnAwake = false;
    rig.controller = rig.object->AddComponent<tarvix::common::SoundController>();
    rig.controller->music = rig.music;
    rig.controller->sfx = rig.sfx;
    rig.object->SetActive(true);
    return rig;
}

/// A short silent-free clip named like a content clip.
inline engine::AudioClipPtr Clip(const std::string& name, float seconds = 0.5f) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * 1000), 8000);
    return engine::AudioClip::Create(name, std::move(samples), 1, 1000);
}

} // namespace soundtest
