/*
 * Turns live objects into content JSON. WritePrefab and WriteDataAsset each set up a TreeWriter,
 * which hands itself to detail::WriteFields as the field writer, so references met among the
 * fields can be written by WriteReference. The root decides their form: a target under it becomes
 * a "ref" path, and other targets are looked up by resource path.
 */
#include "engine/content/ContentWriter.h"

#include "engine/content/DataAsset.h"
#include "engine/content/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/FieldJson.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {

class TreeWriter final : public FieldWriter {
public:
    // The root is null for a data asset, and problems may be null when the caller wants no list.
    TreeWriter(const GameObject* root, std::vector<std::string>* problems)
        : root_(root), problems_(problems) {}

    nlohmann::json WriteReference(const Object* target) override {
        if (!target) return nullptr;
        const auto* object = dynamic_cast<const GameObject*>(target);
        const auto* component = dynamic_cast<const Component*>(target);
        if (component) object = &component->gameObject();
        // root_ is tested before InTree, which dereferences it. A target inside the tree takes
        // this form even if it also has a resource path.
        if (object && root_ && InTree(*object)) {
            nlohmann::json ref = {{"ref", PathInTree(*object)}};
            if (component) {
                ref["component"] = component->typeInfo()->name;
                int index = 0;
                // Counts the earlier components that pass the same IsA test
                // ContentReader::ResolvePath uses. The third of three Animators gets 2; an index
                // of 0 is left out because the reader starts from 0.
                for (const auto& c : object->components()) {
                    if (c.get() == component) break;
                    if (c->typeInfo() && c->typeInfo()->IsA(*component->typeInfo())) ++index;
                }
                if (index > 0) ref["index"] = index;
            }
            return ref;
        }
        if (const std::string path = Resources::PathOf(target); !path.empty())
            return {{dynamic_cast<const GameObject*>(target) ? "prefab" : "asset", path}};
        if (problems_)
            problems_->push_back("a reference to \"" + target->name() + "\" lies outside what is written");
        return nullptr;
    }

    // Writes one object and calls itself for its children. Values equal to the defaults tested
    // here are left out, which keeps the JSON short.
    nlohmann::json Node(const GameObject& object) {
        nlohmann::json node = {{"name", object.name()}};
        if (object.tag() != "Untagged") node["tag"] = object.tag();
        if (object.layer() != 0) node["layer"] = object.layer();
        if (!object.activeSelf()) node["active"] = false;
        const Transform& t = object.transform();
        nlohmann::json transform = nlohmann::json::object();
        if (t.localPosition() != Vec3::zero)
            transform["position"] = FieldTraits<Vector3>::Write(t.localPosition(), *this);
        if (t.localRotation() != QuaternionIdentity)
            transform["rotation"] = FieldTraits<Vector3>::Write(t.localEulerAngles(), *this);
        if (t.localScale() != Vec3::one)
            transform["scale"] = FieldTraits<Vector3>::Write(t.localScale(), *this);
        if (!transform.empty()) node["transform"] = transform;
        nlohmann::json components = nlohmann::json::array();
        for (const auto& c : object.components()) {
            // Without type info there is no name to write as "$type".
            if (!c->typeInfo() || c->destroying()) continue;
            nlohmann::json value = detail::WriteFields(*c, *c->typeInfo(), *this);
            value["$type"] = c->typeInfo()->name;
            if (!c->enabledSelf()) value["enabled"] = false;
            components.push_back(std::move(value));
        }
        if (!components.empty()) node["components"] = std::move(components);
        nlohmann::json children = nlohmann::json::array();
        for (int i = 0; i < t.childCount(); ++i)
            children.push_back(Node(t.GetChild(i)->gameObject()));
        if (!children.empty()) node["children"] = std::move(children);
        return node;
    }

private:
    bool InTree(const GameObject& object) const {
        // The root counts as part of its own tree.
        return &object == root_ || object.transform().IsChildOf(root_->transform());
    }
    std::string PathInTree(const GameObject& object) const {
        std::string path;
        // Climbs from the object to the root, putting each name in front: "Head", then
        // "Body/Head". The root's name is left out, and the root itself gives "". The loop stops
        // only on meeting the root, so InTree must have returned true first.
        for (const Transform* t = &object.transform(); t != &root_->transform(); t = t->parent())
            path = t->gameObject().name() + (path.empty() ? "" : "/" + path);
        return path;
    }

    const GameObject* root_;
    std::vector<std::string>* problems_;
};

} // namespace

nlohmann::json ContentWriter::WritePrefab(const GameObject& root, std::vector<std::string>* problems) {
    TreeWriter writer(&root, problems);
    return writer.Node(root);
}

nlohmann::json ContentWriter::WriteDataAsset(const DataAsset& asset, std::vector<std::string>* problems) {
    TreeWriter writer(nullptr, problems);
    // typeid on a reference to a polymorphic object gives its actual class, so the derived type is
    // looked up, not DataAsset.
    const TypeInfo* type = TypeRegistry::Find(typeid(asset));
    if (!type) {
        if (problems) problems->push_back("the data asset's type is not registered");
        return nullptr;
    }
    nlohmann::json value = detail::WriteFields(asset, *type, writer);
    value["$type"] = type->name;
    return value;
}

} // namespace engine
