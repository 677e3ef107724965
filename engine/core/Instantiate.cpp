/*
 * Copies an object tree in two passes: CopyTree builds objects and components and records each
 * original with its copy in the map, then CopyFields fills the fields, using the map to redirect
 * references. The tree must stay asleep during both passes so that Awake sees finished data. A
 * normal copy is built under an inactive holder and then moved to its real parent; a copy for
 * content loading is made as an asleep root and needs no holder.
 */
#include "engine/core/Instantiate.h"

#include "engine/core/Component.h"
#include "engine/core/Destroy.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Builds the copy's objects and components (fields come later, once every target exists).
GameObject* CopyTree(const GameObject& src, Transform* parent, CloneMap& map,
                     std::vector<std::pair<const Component*, Component*>>& components,
                     Scene* asleepIn = nullptr) {
    // Only the root can be made by CreateAsleep. Children go through Create, which leaves them
    // asleep because their parent is not active.
    GameObject* copy =
        asleepIn ? GameObject::CreateAsleep(src.name(), *asleepIn) : GameObject::Create(src.name(), parent);
    map[&src] = copy;
    copy->SetTag(src.tag());
    copy->SetLayer(src.layer());
    // A new object starts with activeSelf true, so this changes something only for an inactive
    // source, and then just the flag.
    copy->SetActive(src.activeSelf());
    copy->transform().SetLocalPosition(src.transform().localPosition());
    copy->transform().SetLocalRotation(src.transform().localRotation());
    copy->transform().SetLocalScale(src.transform().localScale());
    for (auto& c : src.components()) {
        if (c->destroying()) continue;
        const Component& original = *c;
        // The info can be null if the type was not registered when the component was added, so it
        // is looked up again by its dynamic type.
        const TypeInfo* type = c->typeInfo() ? c->typeInfo() : TypeRegistry::Find(typeid(original));
        if (!type || !type->factory) {
            Log::Error("cannot copy component {} of '{}': its type is not registered",
                       typeid(original).name(), src.name());
            // The component is missing from both the copy and the map, so the Instantiate template
            // returns null when asked for it.
            continue;
        }
        Component* made = copy->AddComponent(*type);
        if (!made) continue;
        // The copy is still asleep, so switching it off here runs no callback.
        if (auto* behaviour = dynamic_cast<Behaviour*>(made); behaviour && !c->enabledSelf())
            behaviour->SetEnabled(false);
        map[c.get()] = made;
        components.emplace_back(c.get(), made);
    }
    for (int i = 0; i < src.transform().childCount(); ++i)
        CopyTree(src.transform().GetChild(i)->gameObject(), &copy->transform(), map, components);
    return copy;
}

void CopyFields(const std::vector<std::pair<const Component*, Component*>>& components, const CloneMap& map) {
    for (auto& [src, dst] : components)
        for (const FieldInfo* field : dst->typeInfo()->AllFields())
            field->Copy(*src, *dst, map);
}

} // namespace

GameObject* Instantiate(const GameObject& original, const InstantiateDesc& desc, CloneMap* mapOut) {
    CloneMap local;
    CloneMap& map = mapOut ? *mapOut : local;
    std::vector<std::pair<const Component*, Component*>> components;

    if (desc.asleepRootOf) {
        GameObject* copy = CopyTree(original, nullptr, map, components, desc.asleepRootOf);
        copy->SetName(original.name() + "(Clone)");
        CopyFields(components, map);
        if (desc.position) copy->transform().SetPosition(*desc.position);
        if (desc.rotation) copy->transform().SetRotation(*desc.rotation);
        return copy;
    }

    // A holder that stays inactive keeps the copy asleep until the whole tree is built.
    GameObject* holder = GameObject::Create("(instantiating)", desc.parent);
    // Create has already activated the holder, but it has no components, so no callback has run.
    holder->SetActive(false);
    GameObject* copy = CopyTree(original, &holder->transform(), map, components);
    copy->SetName(original.name() + "(Clone)");
    CopyFields(components, map);

    // The holder sits at the parent's pose, so poses set now are final; they must be in place
    // before the copy wakes up.
    const Transform& from = original.transform();
    if (desc.worldPositionStays) {
        copy->transform().SetPosition(from.position());
        copy->transform().SetRotation(from.rotation());
    }
    // Applied after worldPositionStays, so an explicit value wins: with only a position given, the
    // rotation still comes from the original.
    if (desc.position) copy->transform().SetPosition(*desc.position);
    if (desc.rotation) copy->transform().SetRotation(*desc.rotation);
    copy->transform().SetParent(desc.parent, false);
    // Must follow SetParent, because destroying the holder destroys whatever is still beneath it.
    DestroyImmediate(holder);
    return copy;
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    InstantiateDesc desc;
    desc.parent = parent;
    return Instantiate(original, desc);
}

GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    InstantiateDesc desc;
    desc.parent = parent;
    desc.position = position;
    desc.rotation = rotation;
    return Instantiate(original, desc);
}

} // namespace engine
