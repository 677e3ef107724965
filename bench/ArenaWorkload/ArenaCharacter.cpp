/*
 * Drives one bot through a physics step: it recovers from a fall, probes the ground, follows or
 * renews its path and sets its velocity. Contacts are reported through a separate callback, which
 * only stores an impulse for FixedUpdate to apply. Tallies go to the shared context, so Init must
 * come before the first step.
 */
#include "bench/ArenaWorkload/ArenaCharacter.h"

#include "bench/ArenaWorkload/ArenaContext.h"
#include "bench/ArenaWorkload/ArenaLayout.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <vector>

namespace arena {

namespace {

float HorizontalDistanceSquared(const engine::Vector3& a, const engine::Vector3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

} // namespace

void ArenaCharacter::Init(ArenaContext& context, engine::Rigidbody& body) {
    context_ = &context;
    body_ = &body;
}

void ArenaCharacter::Replan() {
    // Only a path actually dropped is counted, so calling this twice in a row adds one.
    if (hasPath_) ++context_->counters.replans;
    hasPath_ = false;
}

void ArenaCharacter::FixedUpdate() {
    engine::Rigidbody* body = body_.get();
    if (!body) return;
    ArenaCounters& counters = context_->counters;
    engine::Vector3 p = body->position();
    if (p.y < Layout::RespawnBelowY) {
        Respawn();
        // The position is read again so that the ray and the path start from the new place.
        p = body->position();
    }

    engine::RaycastHit hit;
    ++counters.rays;
    if (engine::Physics::Raycast(p + engine::Vector3(0.f, Layout::RayRise, 0.f), engine::Vec3::down,
                                 Layout::RayLength, 1 << Layout::PlatformLayer, hit))
        ++counters.rayHits;

    // Remembers whether this step has already spent its one path query.
    bool queried = false;
    if (!hasPath_) {
        queried = true;
        hasPath_ = Plan(p);
    }
    // When the path is used up, a new one is planned at once, unless this step already queried;
    // then the bot stands still until the next step.
    if (hasPath_ && !AdvanceCorners(p)) {
        hasPath_ = false;
        ++counters.targetsReached;
        if (!queried) hasPath_ = Plan(p) && AdvanceCorners(p);
    }

    engine::Vector3 v = body->velocity();
    // Only the horizontal speed is replaced; the vertical part stays, so falling goes on
    // undisturbed.
    v.x = v.z = 0.f;
    if (hasPath_) {
        // The index is valid here, because a path is kept only after AdvanceCorners has found a
        // corner still ahead.
        const engine::Vector3& corner = path_.corners[corner_];
        const engine::Vector3 direction = engine::Normalized({corner.x - p.x, 0.f, corner.z - p.z});
        v.x = Layout::WalkSpeed * direction.x;
        v.z = Layout::WalkSpeed * direction.z;
    }
    body->SetVelocity(v);
    // The impulse must follow SetVelocity, which would otherwise overwrite its horizontal push.
    if (pendingImpulse_ != engine::Vec3::zero) {
        body->AddForce(pendingImpulse_, engine::ForceMode::Impulse);
        pendingImpulse_ = engine::Vec3::zero;
    }
}

void ArenaCharacter::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject || collision.gameObject->layer() != Layout::CharacterLayer) return;
    const engine::Vector3 away = transform().position() - collision.transform->position();
    // Contacts add up, so touching two characters pushes away from both.
    pendingImpulse_ += Layout::ContactImpulse * engine::Normalized(away);
    // Both characters get this callback; counting only on the one with the lower id records the
    // pair once.
    if (gameObject().GetInstanceID() < collision.gameObject->GetInstanceID())
        ++context_->counters.characterContacts;
}

void ArenaCharacter::Respawn() {
    std::vector<engine::Vector3> others;
    for (const auto& character : context_->characters)
        if (character && character.get() != this) others.push_back(character->transform().position());
    engine::Rigidbody& body = *body_;
    body.SetPosition(context_->DrawSpawn(others));
    body.SetVelocity(engine::Vec3::zero);
    pendingImpulse_ = engine::Vec3::zero;
    hasPath_ = false;
    ++falls_;
    ++context_->counters.respawns;
}

bool ArenaCharacter::Plan(const engine::Vector3& p) {
    ArenaCounters& counters = context_->counters;
    if (context_->targets.empty()) return false;
    ++counters.pathQueries;
    const engine::Vector3 target = context_->targets.Pick();
    // A target on another island gives a partial path, which counts as none: the character waits.
    const bool found = engine::NavMesh::CalculatePath(p, target, engine::NavMesh::AllAreas, path_) &&
                       path_.status == engine::NavMeshPathStatus::PathComplete && !path_.corners.empty();
    if (!found) {
        ++counters.emptyPaths;
        return false;
    }
    corner_ = 0;
    return true;
}

bool ArenaCharacter::AdvanceCorners(const engine::Vector3& p) {
    const float reach = Layout::CornerReach * Layout::CornerReach;
    while (corner_ < path_.corners.size() && HorizontalDistanceSquared(p, path_.corners[corner_]) <= reach) {
        // Corner 0 is the path's start, so a path of three corners adds two when walked to its
        // end.
        if (corner_ > 0) ++context_->counters.cornersReached;
        ++corner_;
    }
    return corner_ < path_.corners.size();
}

} // namespace arena
