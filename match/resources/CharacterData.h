#pragma once

#include "engine/content/AssetRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Sprite.h"

#include <cstdint>
#include <string>
#include <vector>

namespace floatfall {

/// One character (skin): a record inside GameResource's `characterDatas`, owned by the asset. Its
/// ownership state lives in the preference store under keys made from `name`.
class CharacterData : public engine::Object {
public:
    enum class Type : std::int32_t { Normal = 0, Elite = 1 };

    /// Unique; forms the preference keys; never shown to the player.
    std::string name;
    Type type = Type::Normal;
    /// Portrait for the shop and the reward popup.
    engine::Sprite icon;
    /// The body, spawned under a character's model anchor.
    engine::AssetRef<engine::GameObject> model;
    /// The pre-cut body pieces used when the character is sliced.
    std::vector<engine::AssetRef<engine::GameObject>> sliders;
    /// Price in coins in the shop.
    int cost = 0;

    /// Key of the character in use; the same for every character (spelled as the store has it).
    static inline const std::string USED_KEY = "USED_CHARCTER";
    std::string UNLOCKED_KEY() const { return "UNLOCKED_" + name; }
    std::string UNLOCKED_ELITE_KEY() const { return "UNLOCKED_ELITE_" + name; }

    /// The player owns the character.
    bool Unlocked() const;
    void SetUnlocked(bool value);
    /// An elite character has been earned and may be shown.
    bool UnlockedElite() const;
    void SetUnlockedElite(bool value);
    /// The character is the one in use.
    bool Used() const;
    /// Normal characters always; elite ones once earned.
    bool CanDisplay() const;
    /// The next bot name dealt by the game resources (not this character's own name); every read
    /// deals a new one. Empty when there are no game resources.
    std::string nameDisplay() const;

    /// Owns the character (broadcasts UNLOCK_CHARACTER), then uses it.
    void Unlock();
    /// Makes it the character in use (broadcasts USE_CHARACTER).
    void Use();
    /// Marks an elite character as earned; no broadcast.
    void UnlockElite();
};

} // namespace floatfall

ENGINE_ENUM_NAMES(floatfall::CharacterData::Type, {floatfall::CharacterData::Type::Normal, "Normal"},
                  {floatfall::CharacterData::Type::Elite, "Elite"});
