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

/// One character of the shop list: portrait (or the lock while not owned), price, the tick of the
/// character in use, the video button of an earned elite character. Follows every use and unlock.
class ItemCharacterView : public tarvix::common::Item {
public:
    static inline const std::string AdsUnlockPlacement = "ads_unlock_elite";

    engine::Ref<engine::Image> avatar;
    engine::Ref<engine::Text> coin;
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
