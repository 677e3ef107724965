/*
 * Builds object trees from JSON nodes in two passes. Create walks the nodes depth first, makes the
 * objects and their components, and queues each component's JSON in pending_; ReadFields then
 * fills the queued components, so a field can refer to an object that comes later in the file.
 * Problems go to the shared ContentReader, whose path is kept in step with the recursion, and
 * building continues past most of them so that one load reports many. The JSON document must stay
 * alive and unchanged until ReadFields has run, because pending_ points into it.
 */
#include "engine/content/TreeBuilder.h"

#include "engine/content/ContentReader.h"
#include "engine/content/ResourceCache.h"
#include "engine/core/Component.h"
#include "engine/core/FieldJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"

#include <array>
#include <map>

namespace engine {

namespace {

// CreateNode reports keys outside this list. A new key needs an entry here, code that reads it,
// and a place in the message in CreateNode that spells the list out.
constexpr std::array<const char*, 8> NodeKeys = {"name",      "tag",        "layer",    "active",
                                                 "transform", "components", "children", "prefab"};

// Scoped JSON path segment.
class Segment {
public:
    Segment(ContentReader& reader, std::string name) : reader_(reader) { reader_.Push(std::move(name)); }
    ~Segment() { reader_.Pop(); }
    // A copy would pop the same segment a second time and shift the path of later problems.
    Segment(const Segment&) = delete;
    Segment& operator=(const Segment&) = delete;

private:
    ContentReader& reader_;
};

// Whether a registered type makes components; asked once per type, since it needs a probe object.
bool MakesComponents(const TypeInfo& type) {
    static std::map<const TypeInfo*, bool> known;
    auto it = known.find(&type);
    if (it != known.end()) return it->second;
    // The probe lives only until the end of this expression. Types without a factory also come out
    // false; AddComponent tells the two cases apart in its message.
    const bool component = type.factory && dynamic_cast<Component*>(type.factory().get()) != nullptr;
    known.emplace(&type, component);
    return component;
}

} // namespace

GameObject* TreeBuilder::Create(const nlohmann::json& node, Transform* parent, Scene* scene,
                                const std::string& defaultName) {
    return CreateNode(node, parent, scene, defaultName, 0);
}

GameObject* TreeBuilder::CreateNode(const nlohmann::json& node, Transform* parent, Scene* scene,
                                    const std::string& defaultName, int depth) {
    if (!node.is_object()) {
        reader_.Error("expected an object node {\"name\": ..., \"components\": [...]}, found " +
                      detail::Describe(node));
        return nullptr;
    }
    // The root has depth 0, so a node at depth MaxDepth is still built and its children are
    // refused.
    if (depth > MaxDepth) {
        reader_.Error("objects are nested more than " + std::to_string(MaxDepth) + " levels deep");
        return nullptr;
    }
    // Unknown keys are reported without giving up on the node, so its other problems show in the
    // same load.
    for (const auto& [key, item] : node.items()) {
        if (std::find(NodeKeys.begin(), NodeKeys.end(), key) == NodeKeys.end()) {
            Segment s(reader_, key);
            reader_.Error("an object has no key \"" + key +
                          "\" (keys: name, tag, layer, active, transform, components, children, prefab)");
        }
    }
    // For a prefab node this is a copy of the template, so the keys handled below change the copy
    // only where the node has them.
    GameObject* object = MakeObject(node, parent, scene, defaultName);
    if (!object) return nullptr;

    if (auto it = node.find("tag"); it != node.end()) {
        Segment s(reader_, "tag");
        if (it->is_string() && !it->get<std::string>().empty())
            object->SetTag(it->get<std::string>());
        else
            reader_.Error("expected a tag name, found " + detail::Describe(*it));
    }
    if (auto it = node.find("layer"); it != node.end()) {
        Segment s(reader_, "layer");
        // The range is checked as long long before narrowing to int. 31 passes; 32, -1 and 3.0 are
        // refused, the last because it is not stored as an integer.
        if (it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() <= 31)
            object->SetLayer(it->get<int>());
        else
            reader_.Error("expected a layer 0..31, found " + detail::Describe(*it));
    }
    if (auto it = node.find("active"); it != node.end()) {
        Segment s(reader_, "active");
        if (it->is_boolean())
            object->SetActive(it->get<bool>());
        else
            reader_.Error("expected a bool, found " + detail::Describe(*it));
    }
    if (auto it = node.find("transform"); it != node.end()) {
        Segment s(reader_, "transform");
        ReadTransform(*it, *object);
    }
    if (auto it = node.find("components"); it != node.end()) {
        Segment s(reader_, "components");
        AddComponents(*it, *object);
    }
    if (auto it = node.find("children"); it != node.end()) {
        Segment s(reader_, "children");
        if (!it->is_array()) {
            reader_.Error("expected a list of objects, found " + detail::Describe(*it));
        } else {
            for (std::size_t i = 0; i < it->size(); ++i) {
                Segment item(reader_, std::to_string(i));
                // The result is dropped on purpose: a child that failed has already reported why,
                // and its siblings are still built. No scene is passed, as the parent is used
                // instead.
                CreateNode((*it)[i], &object->transform(), nullptr, "GameObject", depth + 1);
            }
        }
    }
    return object;
}

// Makes the bare object or the prefab copy. Needs a parent or a scene: `scene` is dereferenced
// when a plain node has no parent. A name that is not a string is reported and the default used,
// so the rest of the node can still be checked.
GameObject* TreeBuilder::MakeObject(const nlohmann::json& node, Transform* parent, Scene* scene,
                                    const std::string& defaultName) {
    std::string name = defaultName;
    if (auto it = node.find("name"); it != node.end()) {
        Segment s(reader_, "name");
        if (it->is_string())
            name = it->get<std::string>();
        else
            reader_.Error("expected a name, found " + detail::Describe(*it));
    }
    auto prefab = node.find("prefab");
    if (prefab == node.end())
        return parent ? GameObject::Create(std::move(name), parent)
                      : GameObject::CreateAsleep(std::move(name), *scene);

    Segment s(reader_, "prefab");
    if (!prefab->is_string()) {
        reader_.Error("expected the path of a prefab, found " + detail::Describe(*prefab));
        return nullptr;
    }
    const LoadResult<GameObject*> loaded =
        ResourceCache::Instance().LoadForInstance(prefab->get<std::string>());
    if (!loaded.ok()) {
        // LoadForInstance fails with exactly one problem, with file and path left empty, so its
        // text is all there is to pass on.
        reader_.Error(loaded.problems.front().problem);
        return nullptr;
    }
    GameObject* source = loaded.value;
    InstantiateDesc desc;
    desc.parent = parent;
    // Only a root is tied to the scene here; a child goes under its parent instead.
    desc.asleepRootOf = parent ? nullptr : scene;
    GameObject* copy = Instantiate(*source, desc);
    // Without a name of its own the copy takes the template's name, not `defaultName`.
    copy->SetName(node.contains("name") ? std::move(name) : source->name());
    return copy;
}

void TreeBuilder::ReadTransform(const nlohmann::json& value, GameObject& object) {
    if (!value.is_object()) {
        reader_.Error(
            "expected {\"position\": [x, y, z], \"rotation\": [x, y, z], \"scale\": [x, y, z]}, found " +
            detail::Describe(value));
        return;
    }
    Transform& t = object.transform();
    for (const auto& [key, item] : value.items()) {
        Segment s(reader_, key);
        Vector3 v{0.f};
        if (key == "position") {
            // Starts from the current value, which is written back even when Read reports a
            // problem, so whatever Read leaves untouched stays as it was. The same holds for
            // rotation and scale, and a key that is absent keeps the template's value in a prefab
            // copy.
            v = t.localPosition();
            FieldTraits<Vector3>::Read(item, v, reader_);
            t.SetLocalPosition(v);
        } else if (key == "rotation") {
            v = t.localEulerAngles();
            FieldTraits<Vector3>::Read(item, v, reader_);
            t.SetLocalEulerAngles(v);
        } else if (key == "scale") {
            v = t.localScale();
            FieldTraits<Vector3>::Read(item, v, reader_);
            t.SetLocalScale(v);
        } else {
            reader_.Error("a transform has no key \"" + key + "\" (keys: position, rotation, scale)");
        }
    }
}

void TreeBuilder::AddComponents(const nlohmann::json& list, GameObject& object) {
    if (!list.is_array()) {
        reader_.Error("expected a list of components, found " + detail::Describe(list));
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        Segment item(reader_, std::to_string(i));
        AddComponent(list[i], object);
    }
}

void TreeBuilder::AddComponent(const nlohmann::json& value, GameObject& object) {
    if (!value.is_object()) {
        reader_.Error("expected a component {\"$type\": name, fields...}, found " + detail::Describe(value));
        return;
    }
    auto typeName = value.find("$type");
    if (typeName == value.end() || !typeName->is_string()) {
        reader_.Error("a component needs \"$type\": the name of its type");
        return;
    }
    const TypeInfo* type = TypeRegistry::Find(typeName->get<std::string>());
    {
        // Scoped to the type checks, so that "$type" is off the path again before the path is
        // saved for the fields below.
        Segment s(reader_, "$type");
        if (!type) {
            reader_.Error("unknown component type \"" + typeName->get<std::string>() + "\"");
            return;
        }
        if (!MakesComponents(*type)) {
            reader_.Error(type->name +
                          (type->factory ? " is not a component type" : " cannot be made (it is abstract)"));
            return;
        }
    }
    Component* component = object.AddComponent(*type);
    if (!component) return;
    // Handled in the first pass because it is not a field of the type; ReadFields is told to skip
    // it for the same reason.
    if (auto it = value.find("enabled"); it != value.end()) {
        Segment s(reader_, "enabled");
        auto* behaviour = dynamic_cast<Behaviour*>(component);
        if (!it->is_boolean())
            reader_.Error("expected a bool, found " + detail::Describe(*it));
        else if (!behaviour)
            reader_.Error(type->name + " cannot be switched off (it is not a behaviour)");
        else
            behaviour->SetEnabled(it->get<bool>());
    }
    // The path is copied because its segments are popped long before ReadFields runs. For the
    // second component of the first scene root it is objects, 0, components, 1.
    pending_.push_back({component, &value, reader_.path()});
}

// Runs after the last Create, and after the reader was given the tree. Components are filled in
// the order they were queued: an object's own in list order, then those of its children.
void TreeBuilder::ReadFields() {
    const std::vector<std::string> saved = reader_.path();
    for (const PendingFields& p : pending_) {
        // Puts the reader back where the component was met, so field problems carry the full path
        // although the walk is over.
        reader_.SetPath(p.path);
        detail::ReadFields(*p.component, *p.component->typeInfo(), *p.value, reader_, {"$type", "enabled"});
    }
    // Emptied so that a second call does not read the same fields again and no pointers into the
    // document are kept.
    pending_.clear();
    reader_.SetPath(saved);
}

} // namespace engine
