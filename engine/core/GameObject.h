#pragma once

#include "engine/core/ComponentCast.h"
#include "engine/core/FrameCallbacks.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Component;
class Scene;
struct TypeInfo;

/// A node of a scene: name, tag, layer, active flag, a transform and the components it owns.
class GameObject final : public Object {
public:
    /// Makes a new root object in the active scene (or under `parent`); it is active and awake.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    /// Makes a new root object in `scene` (which need not be loaded: the content loader keeps its
    /// templates in a scene of its own).
    static GameObject* Create(std::string name, Scene& scene);
    /// Makes a new root object in `scene` that stays asleep (inactive in the hierarchy, so nothing
    /// wakes under it) until Lifecycle::ActivateAll wakes it with the other roots of a scene file.
    static GameObject* CreateAsleep(std::string name, Scene& scene);
    ~GameObject() override;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    /// 0..31; values outside are clamped with an error in the log.
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activation runs Awake (once) and OnEnable through the subtree; deactivation runs OnDisable
    /// and ends the routines of its behaviours.
    void SetActive(bool active);

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component), TypeInfoOf<T>(), FrameCallbacksOf<T>());
        return raw;
    }
    /// Adds a component made by its registered factory (content loading, cloning).
    Component* AddComponent(const TypeInfo& type);

    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !IsDying(*c)) return t;
        return nullptr;
    }
    template <class T> void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !IsDying(*c)) out.push_back(t);
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Marks the object (moved to the root first) to survive scene loads.
    void DontDestroyOnLoad();
    /// True once Destroy has taken effect or is running.
    bool destroying() const { return destroying_; }

private:
    friend class Transform;
    friend class Scene;
    friend class Lifecycle;
    friend class Component;
    explicit GameObject(std::string name);

    template <class T> static const TypeInfo* TypeInfoOf();
    void Attach(std::unique_ptr<Component> component, const TypeInfo* type, unsigned frameCallbacks);
    static bool IsDying(const Component& c);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents<T>(out);
        for (int i = 0; i < transform_.childCount(); ++i)
            transform_.GetChild(i)->gameObject().CollectInChildren<T>(out, includeInactive);
    }

    Transform transform_;
    Scene* scene_ = nullptr;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace engine

#include "engine/core/TypeInfo.h"

namespace engine {

template <class T> const TypeInfo* GameObject::TypeInfoOf() {
    return TypeRegistry::Find(typeid(T));
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (int i = 0; i < transform_.childCount(); ++i)
        if (T* t = transform_.GetChild(i)->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

} // namespace engine
