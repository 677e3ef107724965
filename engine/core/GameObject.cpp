/*
 * Builds scene objects, attaches components to them and moves them between scenes. An object is
 * owned by the transform tree, and it in turn owns its components, so the raw pointers handed out
 * are borrowed. The Create functions share one order: construct, set scene_, pass ownership to
 * Transform::Attach, and only then let Lifecycle wake the object. Every change of
 * activeInHierarchy_ is left to Lifecycle; the code here only decides when to ask for one.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace engine {

GameObject::GameObject(std::string name) : transform_(*this) {
    SetName(std::move(name));
}

// C++ destroys members in reverse order of declaration, which would take components_ before
// transform_. Clearing both by hand turns that round.
GameObject::~GameObject() {
    // Children go first (they are owned by the transform), then the components.
    transform_.children_.clear();
    components_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    raw->scene_ = parent ? parent->gameObject().scene_ : &SceneManager::GetActiveScene();
    raw->transform_.Attach(std::move(object), parent);
    // Under an inactive parent the object stays asleep, and Lifecycle::MarkActive reaches it when
    // that parent wakes.
    if (!parent || parent->gameObject().activeInHierarchy_) Lifecycle::Activate(*raw);
    return raw;
}

GameObject* GameObject::Create(std::string name, Scene& scene) {
    std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    raw->scene_ = &scene;
    raw->transform_.Attach(std::move(object), nullptr);
    Lifecycle::Activate(*raw);
    return raw;
}

GameObject* GameObject::CreateAsleep(std::string name, Scene& scene) {
    std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    raw->scene_ = &scene;
    raw->transform_.Attach(std::move(object), nullptr);
    return raw;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("layer {} of '{}' is outside 0..31", layer, name());
        layer = layer < 0 ? 0 : 31;
    }
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroying_) return;
    activeSelf_ = active;
    const Transform* parent = transform_.parent();
    const bool parentActive = !parent || parent->gameObject().activeInHierarchy_;
    // Below an inactive parent only the flag changes. MarkActive reads activeSelf_ once the parent
    // wakes, so the choice takes effect then.
    if (!parentActive) return;
    if (active)
        Lifecycle::Activate(*this);
    else
        Lifecycle::Deactivate(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component, const TypeInfo* type, unsigned frameCallbacks) {
    Component& c = *component;
    c.gameObject_ = this;
    c.typeInfo_ = type;
    c.frameCallbacks_ = frameCallbacks;
    c.typeSlot_ = detail::ComponentTypeSlot(typeid(c));
    components_.push_back(std::move(component));
    // The component is filled in and stored before it wakes, because its Awake may already search
    // this object or destroy the component.
    if (activeInHierarchy_) Lifecycle::AwakeAndEnable(c);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.factory) {
        Log::Error("type {} cannot be added as a component: it has no factory", type.name);
        return nullptr;
    }
    std::unique_ptr<Object> made = type.factory();
    auto* component = dynamic_cast<Component*>(made.get());
    if (!component) {
        Log::Error("type {} is not a component", type.name);
        return nullptr;
    }
    // Both pointers refer to one object, so the first owner must let go before the second takes
    // over, or it would be deleted twice.
    made.release();
    Attach(std::unique_ptr<Component>(component), &type, type.frameCallbacks);
    return component;
}

bool GameObject::IsDying(const Component& c) {
    return c.destroying();
}

void GameObject::DontDestroyOnLoad() {
    Scene& persistent = SceneManager::persistentScene();
    if (transform_.parent()) transform_.SetParent(nullptr, true);
    if (scene_ == &persistent) return;
    // The scene_ of the whole subtree changes while it is out of the tree, so Attach finds it
    // already set, as in the Create functions.
    std::unique_ptr<GameObject> self = transform_.Detach();
    auto retarget = [&](auto& recurse, GameObject& o) -> void {
        o.scene_ = &persistent;
        for (int i = 0; i < o.transform_.childCount(); ++i)
            recurse(recurse, o.transform_.GetChild(i)->gameObject());
    };
    retarget(retarget, *this);
    transform_.Attach(std::move(self), nullptr);
}

} // namespace engine
