#pragma once

#include "framework/widgets/Item.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <string>

namespace floatfall {

class CharacterData;

/// One character of the shop list: portrait (or the lock while not owned), the tick of the character
/// in use, and at the card's foot exactly one of: the price of a normal character to buy, the video
/// button of an earned elite character, or the state of an owned one ("IN USE", "OWNED"). Follows
/// every use and unlock.
class ItemCharacterView : public tarvix::common::Item {
public:
    static inline const std::string AdsUnlockPlacement = "ads_unlock_elite";
    static inline const std::string InUseText = "IN USE";
    static inline const std::string OwnedText = "OWNED";

    engine::Ref<engine::Image> avatar;
    engine::Ref<engine::Text> coin;
    /// Holds `coin`; shown only while the character can be bought for coins.
    engine::Ref<engine::GameObject> price;
    /// Holds `ownedLabel`; shown for an owned character.
    engine::Ref<engine::GameObject> owned;
    engine::Ref<engine::Text> ownedLabel;
    /// Shown in place of the portrait of a normal character not owned.
    engine::Sprite lockIcon;
    engine::Ref<engine::GameObject> adsUnlock;
    engine::Ref<engine::GameObject> tick;
    /// May be unset.
    engine::Ref<engine::ParticleSystem> particleSystem;
    /// Tint of an elite character not owned.
    engine::Color eliteUnlock{0.f, 0.f, 0.f, 1.f};

    const CharacterData* GetCharacterData() const { return characterData; }

    void OnEnable() override;
    void OnDisable() override;
    void UpdateUI(tarvix::common::View& view, engine::Object* data) override;
    /// Shows the character's state: portrait or lock, price, tick, video button.
    void Refresh();

    /// Buys a character not owned for its price when the balance allows; silent otherwise.
    void Buy();
    /// Makes an owned character the one in use; nothing for one not owned.
    void Use();
    /// Unlocks the elite character for a rewarded video.
    void AdsUnlock();
    /// The unlock flourish: particles and a scale bounce.
    void PlayAnimationActive();

private:
    CharacterData* characterData = nullptr;
};

} // namespace floatfall
