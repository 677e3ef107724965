#pragma once

#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"

#include <optional>

namespace engine {

class GameObject;
class Component;
class Scene;
class Transform;

/// Where a copy goes: under `parent` (null: the active scene's root) and, optionally, at a world pose.
struct InstantiateDesc {
    Transform* parent = nullptr;
    std::optional<Vector3> position;
    std::optional<Quaternion> rotation;
    /// Keep the original's world pose under the new parent (otherwise its local pose is kept).
    bool worldPositionStays = false;
    /// Content loading only: the copy becomes an asleep root of this scene instead (see
    /// GameObject::CreateAsleep); `parent` is ignored and nothing wakes until Lifecycle::ActivateAll.
    Scene* asleepRootOf = nullptr;
};

/// Copies a live object tree: names, tags, layers, active flags, local poses and every registered
/// field of every registered component; references into the tree point into the copy. The copy
/// wakes only after the whole tree is built. `map` receives original → copy for every object.
GameObject* Instantiate(const GameObject& original, const InstantiateDesc& desc = {},
                        CloneMap* map = nullptr);
GameObject* Instantiate(const GameObject& original, Transform* parent);
GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

/// Copies the component's object and returns the copy's matching component.
template <class T> T* Instantiate(const T& component, const InstantiateDesc& desc = {}) {
    CloneMap map;
    Instantiate(component.gameObject(), desc, &map);
    auto it = map.find(&component);
    return it == map.end() ? nullptr : dynamic_cast<T*>(it->second);
}

} // namespace engine
