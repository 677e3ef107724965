#pragma once

#include "match/resources/CharacterData.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/TextMesh3D.h"

#include <string>

namespace floatfall {

class CharacterAnimation;

/// The player's character (and, through Enemy, every bot): wears its skin from the start, shows its
/// name tag, joins the match's alive list and keeps the finishing position the match gives it.
class Character : public engine::Behaviour {
public:
    /// Model anchor: the skin is spawned as its child.
    engine::Ref<engine::GameObject> parent;
    engine::Ref<CharacterAnimation> characterAnimation;
    /// The name tag above the character.
    engine::Ref<engine::TextMesh3D> name;
    /// The spawned skin.
    engine::Ref<engine::GameObject> character;

    /// Finishing position; 0 until ranked.
    int Position() const { return position; }
    /// Called only by the match controller.
    void SetPosition(int value) { position = value; }
    /// The display name (leaderboard).
    const std::string& Name() const { return displayName; }
    // Not SetName: that one renames the scene object, which lookups by name rely on.
    void SetDisplayName(std::string value) { displayName = std::move(value); }
    /// The skin worn; null before start.
    CharacterData* GetCharacterData() const { return characterData.get(); }

    /// The player: the skin in use, the stored player name, then the alive list.
    void Start() override;

protected:
    /// Spawns `data`'s model under the anchor and hands its animator to the animation facade.
    void Dress(CharacterData* data);
    void ShowName(const std::string& text);

private:
    friend struct CharacterFields;
    int position = 0;
    std::string displayName;
    engine::Ref<CharacterData> characterData;
};

} // namespace floatfall
