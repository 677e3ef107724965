#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace floatfall {

/// The coin balance with its icon, kept up to date; when coins are added and `collectFrom` is set,
/// the collect effect flies coins from there to the counter. Content: {"$type": "CoinCounter",
/// "amount": {"ref": ..., "component": "Text"}, "collectFrom": {"ref": ...}, "icon": "sprites/coin",
/// "collectCount": 12}.
class CoinCounter : public engine::Behaviour {
public:
    /// The balance, as a plain decimal integer.
    engine::Ref<engine::Text> amount;
    /// Where the flying coins start; no effect without it.
    engine::Ref<engine::GameObject> collectFrom;
    /// The picture of a flying coin.
    engine::Sprite icon;
    /// Coins that fly for one addition.
    int collectCount = 12;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnCoinChanged();
    int shown = 0;
};

} // namespace floatfall
