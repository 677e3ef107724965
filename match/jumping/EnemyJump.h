#pragma once

#include "match/jumping/CharacterJump.h"
#include "match/resources/MapData.h"

namespace floatfall {

/// Makes a bot jump the moment a weapon or a train enters its sensing trigger: along the circle
/// about the centre on a circular arena, towards the hazard elsewhere.
class EnemyJump : public CharacterJump {
public:
    static inline const std::string WeaponTag = "Weapon";
    static inline const std::string TrainTag = "TrapTrain";

    /// The match controller's arena; null without a match controller.
    const MapData* CurrentMap() const;

    /// The tangential jump of a circular arena: horizontal share 0.25 or 0.5, vertical 2.
    void Jump() override;
    /// Jumps towards `other`: horizontal share 0.5, vertical 2.
    void Jump(const engine::Collider& other);

    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace floatfall
