#include "match/resources/CharacterData.h"

#include "engine/core/Reflection.h"
#include "framework/events/EventDispatcher.h"
#include "framework/settings/PrefStore.h"
#include "match/resources/GameResource.h"

namespace floatfall {

using tarvix::common::EventDispatcher;
using tarvix::common::EventKey;
using tarvix::common::PrefStore;

bool CharacterData::Unlocked() const {
    return PrefStore::GetBool(UNLOCKED_KEY(), false);
}

void CharacterData::SetUnlocked(bool value) {
    PrefStore::SetBool(UNLOCKED_KEY(), value);
}

bool CharacterData::UnlockedElite() const {
    return PrefStore::GetBool(UNLOCKED_ELITE_KEY(), false);
}

void CharacterData::SetUnlockedElite(bool value) {
    PrefStore::SetBool(UNLOCKED_ELITE_KEY(), value);
}

bool CharacterData::Used() const {
    // A selection the player does not own (a store edited by hand, a half-written old one) is no
    // selection: the default character stands in.
    return PrefStore::GetString(USED_KEY) == name && Unlocked();
}

bool CharacterData::CanDisplay() const {
    return type == Type::Normal || UnlockedElite();
}

std::string CharacterData::nameDisplay() const {
    GameResource* resource = GameResource::Instance();
    return resource ? resource->GetCharacterName() : std::string();
}

void CharacterData::Unlock() {
    // Owned and selected together, and together with whatever paid for it when the caller has a
    // transaction open.
    PrefStore::Transaction unlock;
    SetUnlocked(true);
    EventDispatcher::Instance().Dispatch(EventKey::UNLOCK_CHARACTER);
    Use();
    unlock.Commit();
}

void CharacterData::Use() {
    PrefStore::SetString(USED_KEY, name);
    EventDispatcher::Instance().Dispatch(EventKey::USE_CHARACTER);
}

void CharacterData::UnlockElite() {
    // This only makes the character displayable; owning it still takes Unlock.
    SetUnlockedElite(true);
}

} // namespace floatfall

ENGINE_REGISTER_TYPE(floatfall::CharacterData, "CharacterData") {
    using floatfall::CharacterData;
    type.Field("name", &CharacterData::name)
        .Field("type", &CharacterData::type)
        .Field("icon", &CharacterData::icon)
        .Field("model", &CharacterData::model)
        .Field("sliders", &CharacterData::sliders)
        .Field("cost", &CharacterData::cost);
}
