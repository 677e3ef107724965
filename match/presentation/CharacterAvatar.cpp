/*
 * Keeps a model of the current character under an anchor and adds shield visuals when their events
 * arrive. OnEnable and OnDisable register and remove the same four listeners, so events reach the
 * object only while it is enabled. UpdateData serves both as the first fill, called by Start, and
 * as the handler of the character events. The character reference remembers the spawned model so
 * that the next call can replace it.
 */
#include "match/presentation/CharacterAvatar.h"

#include "match/resources/GameResource.h"

#include "framework/events/EventDispatcher.h"

#include "engine/core/Destroy.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace floatfall {

using tarvix::common::EventDispatcher;
using tarvix::common::EventKey;

ENGINE_REGISTER_TYPE(CharacterAvatar, "CharacterAvatar") {
    type.Field("parent", &CharacterAvatar::parent).Field("character", &CharacterAvatar::character);
}

namespace {

/// A copy of `prefab` under `owner` at `localPosition`; null (logged) when the template is missing.
engine::GameObject* SpawnUnder(const engine::AssetRef<engine::GameObject>& prefab, engine::Transform& owner,
                               const engine::Vector3& localPosition) {
    engine::GameObject* original = prefab.Get();
    if (!original) return nullptr;
    engine::GameObject* copy = engine::Instantiate(*original, &owner);
    // Set after parenting, so the offset counts from the owner and not from the world's origin.
    copy->transform().SetLocalPosition(localPosition);
    return copy;
}

} // namespace

void CharacterAvatar::Start() {
    UpdateData();
}

void CharacterAvatar::OnEnable() {
    EventDispatcher& hub = EventDispatcher::Instance();
    // UpdateData reads the selection afresh, so both character events can share it without passing
    // any data.
    hub.AddListener(EventKey::USE_CHARACTER, this, &CharacterAvatar::UpdateData);
    hub.AddListener(EventKey::UNLOCK_CHARACTER, this, &CharacterAvatar::UpdateData);
    hub.AddListener(EventKey::SHIELD, this, &CharacterAvatar::OnShield);
    hub.AddListener(EventKey::SHIELD_BLADE, this, &CharacterAvatar::OnShieldBlade);
}

void CharacterAvatar::OnDisable() {
    EventDispatcher& hub = EventDispatcher::Instance();
    // Key, object and method have to match the registration in OnEnable; a new listener there
    // needs its counterpart here.
    hub.RemoveListener(EventKey::USE_CHARACTER, this, &CharacterAvatar::UpdateData);
    hub.RemoveListener(EventKey::UNLOCK_CHARACTER, this, &CharacterAvatar::UpdateData);
    hub.RemoveListener(EventKey::SHIELD, this, &CharacterAvatar::OnShield);
    hub.RemoveListener(EventKey::SHIELD_BLADE, this, &CharacterAvatar::OnShieldBlade);
}

void CharacterAvatar::UpdateData() {
    GameResource* resources = GameResource::Instance();
    if (!resources) return;
    characterData = resources->CurrentCharacter();
    // The old model goes before the checks below, so a missing character or anchor leaves an empty
    // preview and not an outdated one.
    if (engine::GameObject* previous = character.get()) engine::Destroy(previous);
    character = {};
    engine::GameObject* anchor = parent.get();
    if (!characterData || !anchor) {
        engine::Log::Error("{}: the preview needs a character and a model anchor (parent)", name());
        return;
    }
    // A missing model yields an empty reference, which the null test in the next call accepts.
    character = engine::Ref<engine::GameObject>(SpawnUnder(characterData->model, anchor->transform(), {}));
}

void CharacterAvatar::OnShield() {
    // Shields hang under this object and not under the model, so they outlast a change of
    // character.
    if (GameResource* resources = GameResource::Instance()) SpawnUnder(resources->shield, transform(), {});
}

void CharacterAvatar::OnShieldBlade() {
    if (GameResource* resources = GameResource::Instance())
        SpawnUnder(resources->shieldBlade, transform(), {0.f, 0.5f, 0.f});
}

} // namespace floatfall
