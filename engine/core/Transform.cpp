/*
 * Keeps the tree of game objects, in which a parent's list or the scene's roots own each object,
 * and derives world poses from local ones on demand. Local setters and Attach call MarkDirty,
 * which flags the subtree; localToWorldMatrix later rebuilds what is flagged, ancestors first.
 * Reparenting moves ownership by Detach and then Attach, both of which find the list through
 * Siblings and so depend on the current parent_.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

// Defined here because destroying children_ needs the full GameObject type, which the header only
// declares.
Transform::~Transform() = default;

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Error("Transform child out of bounds: {} of {} on '{}'", index, childCount(),
                   gameObject_->name());
        return nullptr;
    }
    return &children_[index]->transform();
}

Transform* Transform::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (auto& child : children_) {
        if (child->name() != head) continue;
        if (slash == std::string_view::npos) return &child->transform();
        // Names may repeat among siblings: if the rest of the path fails under this child, the
        // next one with the same name is tried. For "a/b", head is "a" and "b" is searched below
        // it.
        if (Transform* found = child->transform().Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// A transform counts as a child of itself, which is how SetParent also refuses to put an object
// under itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

std::vector<std::unique_ptr<GameObject>>& Transform::Siblings() {
    return parent_ ? parent_->children_ : gameObject_->scene()->roots_;
}

std::unique_ptr<GameObject> Transform::Detach() {
    auto& list = Siblings();
    // From the end: the object made last and the root a scene unload takes next sit there, so
    // building or clearing a long list stays linear.
    auto found = std::find_if(list.rbegin(), list.rend(), [&](auto& p) { return p.get() == gameObject_; });
    siblingWork_ += static_cast<unsigned long long>(std::distance(list.rbegin(), found));
    if (found == list.rend()) return nullptr;
    // base() of a reverse iterator points one past its element, so stepping once more first lands
    // on the element: for the last entry, found.base() is end() and this gives end() - 1.
    auto it = std::next(found).base();
    // The entry itself and those behind it, which close the gap.
    siblingWork_ += static_cast<unsigned long long>(std::distance(it, list.end()));
    // From here the returned pointer is the sole owner; dropping it destroys the object and its
    // subtree.
    std::unique_ptr<GameObject> self = std::move(*it);
    list.erase(it);
    parent_ = nullptr;
    return self;
}

void Transform::Attach(std::unique_ptr<GameObject> self, Transform* parent, int index) {
    // Must be set before Siblings(), which picks the list from parent_.
    parent_ = parent;
    auto& list = Siblings();
    ++siblingWork_;
    if (index < 0 || index > static_cast<int>(list.size())) {
        list.push_back(std::move(self));
    } else {
        siblingWork_ += list.size() - static_cast<std::size_t>(index);
        list.insert(list.begin() + index, std::move(self));
    }
    MarkDirty();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("'{}' cannot become a child of its own descendant '{}'", gameObject_->name(),
                   parent->gameObject().name());
        return;
    }
    // The world pose and active state are read before Detach, which clears parent_ and with it the
    // chain they are computed from.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    const bool wasActive = gameObject_->activeInHierarchy();

    std::unique_ptr<GameObject> self = Detach();
    if (parent && parent->gameObject().scene() != gameObject_->scene()) {
        Scene* target = parent->gameObject().scene();
        // The whole subtree changes scene with the object. The lambda receives itself as an
        // argument because it cannot name itself.
        auto retarget = [&](auto& recurse, GameObject& o) -> void {
            o.scene_ = target;
            for (auto& c : o.transform().children_)
                recurse(recurse, *c);
        };
        retarget(retarget, *gameObject_);
    }
    Attach(std::move(self), parent);

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 parentScale = parent ? parent->lossyScale() : Vec3::one;
        // Dividing by the parent's scale keeps the world size: 6 under a parent scaled 2 becomes 3
        // locally. An axis where the parent's scale is 0 gets 0 instead of a division by zero.
        SetLocalScale({parentScale.x != 0.f ? worldScale.x / parentScale.x : 0.f,
                       parentScale.y != 0.f ? worldScale.y / parentScale.y : 0.f,
                       parentScale.z != 0.f ? worldScale.z / parentScale.z : 0.f});
    }

    // Only a change of the effective state matters, so moving between two active parents triggers
    // neither call. It comes last, when the new parent and pose are in place.
    const bool nowActive = gameObject_->activeSelf() && (!parent || parent->gameObject().activeInHierarchy());
    if (wasActive && !nowActive)
        Lifecycle::Deactivate(*gameObject_);
    else if (!wasActive && nowActive)
        Lifecycle::Activate(*gameObject_);
}

int Transform::GetSiblingIndex() const {
    auto& list = const_cast<Transform*>(this)->Siblings();
    for (std::size_t i = 0; i < list.size(); ++i) {
        ++siblingWork_;
        if (list[i].get() == gameObject_) return static_cast<int>(i);
    }
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    auto& list = Siblings();
    const int current = GetSiblingIndex();
    if (current < 0) return;
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    std::unique_ptr<GameObject> self = std::move(list[current]);
    // Erasing touches size - current entries and inserting size - index: moving 1 to 3 in a list
    // of 5 costs 4 + 2 = 6.
    siblingWork_ += 2 * list.size() - static_cast<std::size_t>(current) - static_cast<std::size_t>(index);
    list.erase(list.begin() + current);
    // The index is the final position, since the entry is already out: moving A to 2 in A B C D
    // gives B C A D.
    list.insert(list.begin() + index, std::move(self));
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(Siblings().size()) - 1);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

void Transform::MarkDirty() {
    // Both counters move even if the transform is already dirty, so repeated changes between two
    // reads still show.
    ++changeCount_;
    ++version_;
    if (dirty_) {
        // The descendants of a dirty transform are dirty too, and their versions have moved since
        // anyone last read their pose.
        return;
    }
    dirty_ = true;
    for (auto& child : children_)
        child->transform().MarkDirty();
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}

const Matrix4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        // Translation × rotation × scale, built directly: the rotation's columns scaled.
        const glm::mat3 r = glm::mat3_cast(localRotation_);
        const Matrix4 local(Vector4(r[0] * localScale_.x, 0.f), Vector4(r[1] * localScale_.y, 0.f),
                            Vector4(r[2] * localScale_.z, 0.f), Vector4(localPosition_, 1.f));
        // Asking the parent first also cleans every ancestor, so a clean transform never sits
        // below a dirty one. MarkDirty's early return relies on that.
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

Vector3 Transform::position() const {
    return Vector3(localToWorldMatrix()[3]);
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? Vector3(parent_->worldToLocalMatrix() * Vector4(p, 1.f)) : p);
}

Quaternion Transform::rotation() const {
    return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
    // Undoes the parent's rotation, so that parent rotation times local rotation gives q again.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    const Vector3 dir = target - position();
    // A target within about a millionth of a unit gives no usable direction, so the rotation stays
    // as it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(LookRotation(dir, worldUp));
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angleDegrees) {
    const Quaternion q = AngleAxis(angleDegrees, axis);
    // The offset from the point is turned and added back: (3, 0, 0) turned 180 degrees about the y
    // axis through the origin lands at (-3, 0, 0). The orientation then turns by the same q.
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& eulerDegrees, bool relativeToSelf) {
    const Quaternion q = QuaternionEuler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeToSelf)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Translate(const Vector3& offset, bool relativeToSelf) {
    // The offset is only rotated, not scaled: 2 units forward stay 2 world units on an object
    // scaled by 3.
    SetPosition(position() + (relativeToSelf ? TransformDirection(offset) : offset));
}

} // namespace engine
