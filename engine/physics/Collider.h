#pragma once

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

class btCollisionShape;

namespace engine {

class Rigidbody;
struct PhysicsBody;

/// Base of every collider kind. A collider belongs to the Rigidbody on its object or the nearest
/// parent (all colliders under one Rigidbody form one compound body); without one it is static
/// and follows its transform. Shapes scale with the object's lossy scale.
///
/// Designer fields may be written directly; the physics world picks such writes up at the next
/// step. The setters apply at once (ray casts made right after see the change).
class Collider : public Component {
public:
    Collider() = default;
    ~Collider() override;

    // Designer fields.
    bool isTrigger = false;
    /// Friction coefficient; two surfaces combine as the geometric mean.
    float friction = 0.6f;
    /// 0 (no bounce) .. 1 (elastic); two surfaces combine as the geometric mean.
    float bounciness = 0.f;

    /// A disabled collider neither collides nor triggers.
    bool enabled() const { return enabledSelf(); }
    void SetEnabled(bool enabled) { SetEnabledInternal(enabled); }
    void SetIsTrigger(bool trigger);
    void SetFriction(float value);
    void SetBounciness(float value);

    /// The Rigidbody this collider moves with (on its object or the nearest parent); null when static.
    Rigidbody* attachedRigidbody() const;
    /// World-space bounds of the shape as the physics world holds it (after the last sync).
    Bounds bounds() const;

    /// Appends the collider's surface as world-space triangles; `indices` (three per triangle)
    /// index into `vertices` and account for the vertices already there. Winding: for every
    /// triangle (a, b, c), cross(b - a, c - a) points out of the shape, so faces that look up
    /// have a normal with positive y (counter-clockwise seen from above, y up, right-handed).
    virtual void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    /// Asks the physics world to rebuild this collider's shape now (a shape field changed).
    void MarkShapeChanged();
    /// Adds local triangles (wound as AppendWorldTriangles says) moved by `localToWorld`.
    static void AppendTransformed(const Matrix4& localToWorld, const std::vector<Vector3>& localVertices,
                                  const std::vector<int>& localIndices, std::vector<Vector3>& vertices,
                                  std::vector<int>& indices);
    /// Adds a capsule (a sphere when `halfSegment` is 0) running along the frame's y axis.
    static void AppendRound(const Matrix4& frame, float radius, float halfSegment,
                            std::vector<Vector3>& vertices, std::vector<int>& indices);

private:
    friend class PhysicsWorld;
    /// A new Bullet shape for the current fields at `lossyScale`, centred on LocalCenter; the
    /// caller owns it. `underRigidbody`: the shape moves with a Rigidbody (no concave mesh).
    virtual btCollisionShape* CreateShape(const Vector3& lossyScale, bool underRigidbody) const = 0;
    /// Appends the kind's own fields (centre, sizes) to `key`, for change detection.
    virtual void ShapeKey(std::vector<float>& key) const = 0;
    /// Every field that shapes the Bullet object, packed into `key` (replacing its content).
    void FullKey(std::vector<float>& key) const;
    /// Centre of the shape in the object's local space.
    virtual Vector3 LocalCenter() const = 0;
    /// Volume of the scaled shape in cubic metres (weights the centre of mass of compounds).
    virtual float Volume(const Vector3& lossyScale) const = 0;

    PhysicsBody* body_ = nullptr; // the body holding this collider's shape, null while out of the world
    int childIndex_ = -1;         // position among the body's colliders
    std::vector<float> appliedKey_;
};

} // namespace engine
