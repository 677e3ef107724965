#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/navigation/NavMesh.h"

namespace engine {
class Rigidbody;
}

namespace arena {

struct ArenaContext;

/// A bot of the workload, every physics step: respawn when fallen, one ground ray, a path to a
/// random target on the mesh (one query at most), steering at the path's current corner, and the
/// push-off from characters it began to touch in the step before.
class ArenaCharacter : public engine::Behaviour {
public:
    /// `context` outlives the character; `body` is the Rigidbody on the same object.
    void Init(ArenaContext& context, engine::Rigidbody& body);
    /// Drops the path: the next step draws a new target (the mesh changed).
    void Replan();
    bool hasPath() const { return hasPath_; }
    /// Times this character fell below the respawn height.
    int falls() const { return falls_; }

    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void Respawn();
    /// Draws a target and queries a path to it from `p`; false when none came back.
    bool Plan(const engine::Vector3& p);
    /// Moves past the corners within reach of `p`; false when the path is used up.
    bool AdvanceCorners(const engine::Vector3& p);

    ArenaContext* context_ = nullptr;
    engine::Ref<engine::Rigidbody> body_;
    engine::NavMeshPath path_;
    std::size_t corner_ = 0;
    bool hasPath_ = false;
    engine::Vector3 pendingImpulse_{0.f};
    int falls_ = 0;
};

} // namespace arena
