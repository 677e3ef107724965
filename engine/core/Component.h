#pragma once

#include "engine/core/ComponentCast.h"
#include "engine/core/FrameCallbacks.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <string>

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct TypeInfo;

/// A piece of behaviour or data attached to a game object. Every component gets the lifecycle
/// callbacks; `Behaviour` adds the switch that game code turns on and off.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    /// The component's name is its object's name.
    const std::string& name() const override;
    void SetName(std::string name) override;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    /// Registered type of this component (set by AddComponent); null for unregistered types.
    const TypeInfo* typeInfo() const { return typeInfo_; }

    /// Whether the component itself is switched on (always true for plain components).
    bool enabledSelf() const { return enabled_; }
    /// True once Destroy has taken effect or is running.
    bool destroying() const { return destroying_; }
    /// Switched on and its object active in the hierarchy.
    bool isActiveAndEnabled() const { return enabledLive_; }

    // Lifecycle, called by the engine (see the frame order in the architecture notes).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

protected:
    void SetEnabledInternal(bool enabled);

private:
    friend class GameObject;
    friend class Lifecycle;
    template <class T> friend T* ComponentCast(Component*);
    GameObject* gameObject_ = nullptr;
    const TypeInfo* typeInfo_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledLive_ = false; // OnEnable has run and OnDisable has not
    bool destroying_ = false;
    unsigned frameCallbacks_ = AllFrameCallbacks; // the ones the type overrides
    int listSlots_[4] = {-1, -1, -1, -1};         // index in each of Lifecycle's lists while enabledLive_
    int typeSlot_ = -1;                           // ComponentTypeSlot of the concrete type, once attached
};

/// A component that can be switched on and off, and that runs routines.
class Behaviour : public Component {
public:
    bool enabled() const { return enabledSelf(); }
    /// Switching on runs OnEnable (and later Start) when the object is active; off runs OnDisable.
    void SetEnabled(bool enabled) { SetEnabledInternal(enabled); }

    /// Runs `routine` at once up to its first wait; it then belongs to this behaviour and ends when
    /// the object is deactivated or destroyed. Returns an empty handle when the object is inactive.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine coroutine);
    void StopAllCoroutines();
};

} // namespace engine

#include "engine/core/GameObject.h"

namespace engine {

template <class T> T* ComponentCast(Component* component) {
    using Target = std::remove_cv_t<T>;
    if constexpr (std::is_base_of_v<Target, Component>) {
        return component;
    } else {
        if (!component) return nullptr;
        using Offsets = detail::CastOffsets<Target>;
        const int slot = component->typeSlot_;
        if (slot < 0) return dynamic_cast<T*>(component); // not attached yet
        std::vector<std::int32_t>& offsets = Offsets::bySlot;
        if (static_cast<std::size_t>(slot) >= offsets.size()) offsets.resize(slot + 1, Offsets::Unknown);
        std::int32_t& offset = offsets[slot];
        if (offset == Offsets::Unknown) {
            T* cast = dynamic_cast<T*>(component);
            // Half destroyed, a component casts as its base class: that answer is not its type's.
            if (detail::ComponentTypeSlot(typeid(*component)) == slot)
                offset = cast ? static_cast<std::int32_t>(reinterpret_cast<const char*>(cast) -
                                                          reinterpret_cast<const char*>(component))
                              : Offsets::NoCast;
            return cast;
        }
        if (offset == Offsets::NoCast) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<char*>(component) + offset);
    }
}

template <class T> T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

} // namespace engine
