#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace floatfall {

/// The badge that tells the player a random unlock is affordable: shown exactly while the balance
/// is at least RandomCost, following every coin change.
class ShopNoti : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> noti;

    void OnEnable() override;
    void OnDisable() override;
    void Refresh();
};

} // namespace floatfall
