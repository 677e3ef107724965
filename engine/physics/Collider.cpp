/*
 * Connects a collider to the physics world and builds the triangle lists its kinds share. Enabling
 * adds it to the world; disabling, destroying and destruction take it out. The setters store a
 * field and then report the change through MarkShapeChanged, while FullKey packs the same fields
 * into floats so that direct writes can be noticed too. AppendRound makes a capsule or sphere in
 * its own frame and passes it to AppendTransformed, which places it in the world.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

ENGINE_REGISTER_TYPE(Collider, "Collider") {
    type.Field("isTrigger", &Collider::isTrigger);
    type.Field("friction", &Collider::friction);
    type.Field("bounciness", &Collider::bounciness);
}

// The derived part is already gone when this runs, so RemoveCollider must not reach the pure
// virtuals such as ShapeKey or CreateShape from here. OnDisable and OnDestroy make the same call,
// so it must also accept a collider that was removed before.
Collider::~Collider() {
    if (PhysicsWorld* world = PhysicsWorld::IfMade()) world->RemoveCollider(*this);
}

void Collider::OnEnable() {
    PhysicsWorld::Get().AddCollider(*this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::IfMade()) world->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    if (PhysicsWorld* world = PhysicsWorld::IfMade()) world->RemoveCollider(*this);
}

// The order is fixed: three shared fields, then the kind's own. A default capsule gives 0, 0.6, 0,
// then 0, 0, 0, 0.5, 2, 1. A new field that affects the shape has to join a key, or direct writes
// to it go unnoticed.
void Collider::FullKey(std::vector<float>& key) const {
    key.clear();
    key.push_back(isTrigger ? 1.f : 0.f);
    key.push_back(friction);
    key.push_back(bounciness);
    ShapeKey(key);
}

// Without a world there is nothing to rebuild, and the value simply stays in the field.
void Collider::MarkShapeChanged() {
    if (PhysicsWorld* world = PhysicsWorld::IfMade()) world->ColliderChanged(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    isTrigger = trigger;
    MarkShapeChanged();
}

void Collider::SetFriction(float value) {
    friction = value;
    MarkShapeChanged();
}

void Collider::SetBounciness(float value) {
    bounciness = value;
    MarkShapeChanged();
}

// While the collider is in the world its body gives the answer, which is null for a static one.
// Outside the world the object and its parents are searched instead.
Rigidbody* Collider::attachedRigidbody() const {
    if (body_) return body_->rigidbody;
    return GetComponentInParent<Rigidbody>();
}

Bounds Collider::bounds() const {
    if (PhysicsWorld* world = PhysicsWorld::IfMade(); world && isActiveAndEnabled())
        return world->ColliderBounds(*this);
    // With no live shape to measure, the result is built from the transformed centre alone and
    // does not reflect the collider's size.
    const Vector3 p = transform().TransformPoint(LocalCenter());
    return {p, p};
}

void Collider::AppendTransformed(const Matrix4& localToWorld, const std::vector<Vector3>& localVertices,
                                 const std::vector<int>& localIndices, std::vector<Vector3>& vertices,
                                 std::vector<int>& indices) {
    // Must be read before the vertices are added, as it shifts local indices past those already in
    // the list: with 8 vertices present, local index 3 becomes 11.
    const int base = static_cast<int>(vertices.size());
    const int count = static_cast<int>(localVertices.size());
    for (const Vector3& v : localVertices)
        vertices.push_back(Vector3(localToWorld * Vector4(v, 1.f)));
    // A mirroring scale turns the winding over; swapping two corners turns it back.
    const bool mirrored = glm::determinant(glm::mat3(localToWorld)) < 0.f;
    // One or two leftover indices at the end are ignored, and a triangle with an index out of
    // range is skipped while its vertices stay in the list.
    for (std::size_t i = 0; i + 2 < localIndices.size(); i += 3) {
        const int a = localIndices[i], b = localIndices[i + 1], c = localIndices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        indices.push_back(base + a);
        indices.push_back(base + (mirrored ? c : b));
        indices.push_back(base + (mirrored ? b : c));
    }
}

void Collider::AppendRound(const Matrix4& frame, float radius, float halfSegment,
                           std::vector<Vector3>& vertices, std::vector<int>& indices) {
    // Rings from the top pole down to the bottom pole; the caps are half spheres.
    constexpr int Segments = 12;
    constexpr int CapRings = 3;
    std::vector<Vector3> local;
    std::vector<int> localIndices;
    std::vector<std::pair<int, int>> rings; // first vertex, vertex count (1 for a pole)
    auto addRing = [&](float y, float r) {
        // At a pole the cosine may leave a tiny residue instead of 0, so a small tolerance decides
        // when a ring shrinks to one vertex.
        if (r <= 1e-6f) {
            rings.emplace_back(static_cast<int>(local.size()), 1);
            local.emplace_back(0.f, y, 0.f);
            return;
        }
        rings.emplace_back(static_cast<int>(local.size()), Segments);
        for (int j = 0; j < Segments; ++j) {
            const float angle = 2.f * glm::pi<float>() * static_cast<float>(j) / Segments;
            local.emplace_back(r * std::cos(angle), y, r * std::sin(angle));
        }
    };
    // Latitudes run 90, 60, 30 and 0 degrees, so with radius 1 the rings have radii 0, 0.5, 0.87
    // and 1.
    for (int i = 0; i <= CapRings; ++i) {
        const float latitude = glm::half_pi<float>() * (1.f - static_cast<float>(i) / CapRings);
        addRing(halfSegment + radius * std::sin(latitude), radius * std::cos(latitude));
    }
    // A straight part needs a second equator ring at its lower end. A sphere has one equator,
    // already added above, so starting one ring later avoids a band of zero height. A capsule gets
    // 74 vertices and a sphere 62.
    for (int i = halfSegment > 0.f ? CapRings : CapRings - 1; i >= 0; --i) {
        const float latitude = glm::half_pi<float>() * (1.f - static_cast<float>(i) / CapRings);
        addRing(-halfSegment - radius * std::sin(latitude), radius * std::cos(latitude));
    }
    for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
        const auto [upper, upperCount] = rings[r];
        const auto [lower, lowerCount] = rings[r + 1];
        for (int j = 0; j < Segments; ++j) {
            // Wraps the last segment back to the first vertex (11 to 0). Angles run from +x
            // towards +z, and the corner orders below rely on that to face outwards.
            const int k = (j + 1) % Segments;
            if (upperCount == 1 && lowerCount == 1) break;
            if (upperCount == 1) {
                localIndices.insert(localIndices.end(), {lower + j, upper, lower + k});
            } else if (lowerCount == 1) {
                localIndices.insert(localIndices.end(), {upper + j, upper + k, lower});
            } else {
                localIndices.insert(localIndices.end(), {upper + j, upper + k, lower + j});
                localIndices.insert(localIndices.end(), {lower + j, upper + k, lower + k});
            }
        }
    }
    AppendTransformed(frame, local, localIndices, vertices, indices);
}

} // namespace engine
