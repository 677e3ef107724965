#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}

namespace arena {

struct ArenaContext;

/// A kinematic bar turning about the vertical axis through the origin, set at the start of every
/// step; its trigger counts the characters that enter it.
class ArenaHazard : public engine::Behaviour {
public:
    /// `context` outlives the hazard; `body` is the kinematic Rigidbody on the same object.
    void Init(ArenaContext& context, engine::Rigidbody& body, float startDegrees);
    /// The bar's angle on the ring after `seconds` of game time.
    float AngleAt(double seconds) const;

    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    ArenaContext* context_ = nullptr;
    engine::Ref<engine::Rigidbody> body_;
    float startDegrees_ = 0.f;
};

} // namespace arena
