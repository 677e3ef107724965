#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace floatfall {

class CharacterData;

/// The home screen's preview of the character in use, with the shields earned for the next match.
/// It follows the selection: every use or unlock of a character rebuilds the preview.
class CharacterAvatar : public engine::Behaviour {
public:
    /// Model anchor: the skin is spawned as its child.
    engine::Ref<engine::GameObject> parent;
    /// The skin shown (owned by the game resources).
    CharacterData* characterData = nullptr;
    /// The spawned skin.
    engine::Ref<engine::GameObject> character;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Shows the character in use in place of the previous one.
    void UpdateData();
    /// Adds the bump-shield visual around the preview.
    void OnShield();
    /// Adds the blade-shield visual, half a unit up.
    void OnShieldBlade();
};

} // namespace floatfall
