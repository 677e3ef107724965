#pragma once

#include "engine/core/Math.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

/// Position, rotation and scale of a game object, and its place in the hierarchy. Every object
/// has exactly one, owned by the object itself. World values are cached and recomputed lazily.
class Transform {
public:
    explicit Transform(GameObject& owner) : gameObject_(&owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *gameObject_; }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    /// Direct child by name, or a path of names separated by '/'; null when absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;
    /// Moves under `parent` (null: to the root of the object's scene). With `worldPositionStays`
    /// the world pose is kept and the local one adjusted; otherwise the local pose is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // Local pose.
    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 localEulerAngles() const { return EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(QuaternionEuler(degrees)); }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);

    // World pose.
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return EulerAngles(rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(QuaternionEuler(degrees)); }
    /// World scale, ignoring skew.
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * Vec3::forward; }
    Vector3 right() const { return rotation() * Vec3::right; }
    Vector3 up() const { return rotation() * Vec3::up; }
    /// Turns so that forward points at `target` (world space).
    void LookAt(const Vector3& target, const Vector3& worldUp = Vec3::up);
    void LookAt(const Transform& target, const Vector3& worldUp = Vec3::up) {
        LookAt(target.position(), worldUp);
    }
    /// Turns the world pose by `angleDegrees` about `axis` through the world `point`.
    void RotateAround(const Vector3& point, const Vector3& axis, float angleDegrees);
    /// Euler rotation in degrees, relative to the object's own axes (the default) or the world's.
    void Rotate(const Vector3& eulerDegrees, bool relativeToSelf = true);
    void Translate(const Vector3& offset, bool relativeToSelf = true);

    const Matrix4& localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vector3 TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1.f)); }
    Vector3 InverseTransformPoint(const Vector3& p) const {
        return Vector3(worldToLocalMatrix() * Vector4(p, 1.f));
    }
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }

    /// Bumped on every change of this transform or of an ancestor; lets systems skip unchanged poses.
    unsigned version() const { return version_; }
    /// Bumped on every change of any transform; lets a system skip a whole walk when nothing moved.
    static unsigned long long changeCount() { return changeCount_; }
    /// Entries of sibling lists (children, a scene's roots) searched or moved so far, over every
    /// transform: what building and clearing a hierarchy cost, counted rather than timed.
    static unsigned long long siblingWork() { return siblingWork_; }

private:
    friend class GameObject;
    friend class Scene;
    friend class Lifecycle;
    void MarkDirty();
    /// Takes the object out of its parent (or its scene's roots) and hands over ownership.
    std::unique_ptr<GameObject> Detach();
    /// Gives ownership to `parent` (or to the scene's roots when null) at `index` (-1: last).
    void Attach(std::unique_ptr<GameObject> self, Transform* parent, int index = -1);
    std::vector<std::unique_ptr<GameObject>>& Siblings();

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_; // a parent owns its children

    Vector3 localPosition_{0.f};
    Quaternion localRotation_{QuaternionIdentity};
    Vector3 localScale_{1.f};

    mutable Matrix4 world_{1.f};
    mutable bool dirty_ = true;
    unsigned version_ = 0;
    static inline unsigned long long changeCount_ = 0;
    static inline unsigned long long siblingWork_ = 0;
};

} // namespace engine
