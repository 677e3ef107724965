#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace floatfall {

/// Adds an arena's later blades: the third from the 11th level on, the fourth from the 21st. Reads
/// the stored level counter when the arena is built, before the match start advances it.
class Location : public engine::Behaviour {
public:
    /// Either may be unset.
    engine::Ref<engine::GameObject> blade3;
    engine::Ref<engine::GameObject> blade4;

    void Start() override;
};

} // namespace floatfall
