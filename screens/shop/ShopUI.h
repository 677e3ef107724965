#pragma once

#include "framework/frames/MonoFrame.h"

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <string>

namespace floatfall {

class CharacterData;
class ShopCharacterView;

/// The character shop, a frame opened from the home screen: the character list, a random unlock
/// for coins, a random unlock and free coins for rewarded videos. Announces its opening and closing
/// (OPEN_SHOP / CLOSE_SHOP), also when a popup above it pauses and resumes it.
/// Content: {"$type": "ShopUI", "mainC": ..., "fadeC": ..., "freeText": ..., "randomCost": ..., "shop": ...}.
class ShopUI : public tarvix::common::MonoFrame {
public:
    static inline const std::string CoinFreePlacement = "coin_free_int_shop";
    static inline const std::string SkinFreePlacement = "free_random_skin";
    static inline const std::string AllUnlockedMessage = "All characters have been unlocked!";
    static inline const std::string NotEnoughCoinMessage = "You do not have enough coin!";
    /// Speed of the scroll that brings a new character into view.
    static constexpr float ScrollSpeed = 2.f;

    engine::Ref<engine::Text> freeText;
    engine::Ref<engine::Text> randomCost;
    engine::Ref<ShopCharacterView> shop;
    /// The first scroll view among the frame's children, found on start.
    engine::Ref<engine::ScrollRect> scrollRect;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Free coins for a rewarded video.
    void GetCoinFree();
    /// A random character not owned, for a rewarded video.
    void GetSkinFree();
    /// A random character not owned, for RandomCost coins.
    void RandomBuy();
    /// Waits a frame, scrolls the list to the character's item, then plays its flourish.
    engine::Routine ScrollTo(CharacterData* character);

private:
    /// Unlocks `character`, rebuilds the list, scrolls to it and reports how it was unlocked.
    void Unlocked(CharacterData& character, const std::string& unlockType);
};

} // namespace floatfall
