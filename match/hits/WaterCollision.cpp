/*
 * Responds to every collider that enters the trigger by spawning the splash at that collider's
 * position, turned like the water object itself, and by playing the water sound when enabled. A
 * missing effect does not silence the sound.
 */
#include "match/hits/WaterCollision.h"

#include "framework/sound/SoundManager.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

ENGINE_REGISTER_TYPE(floatfall::WaterCollision, "WaterCollision") {
    using floatfall::WaterCollision;
    type.Field("effect", &WaterCollision::effect).Field("playSound", &WaterCollision::playSound);
}

namespace floatfall {

void WaterCollision::OnTriggerEnter(engine::Collider& other) {
    if (const engine::GameObject* splash = effect.Get())
        engine::Instantiate(*splash, other.transform().position(), transform().rotation());
    if (playSound) tarvix::common::SoundManager::Instance().PlayWater();
}

} // namespace floatfall
