/*
 * Keeps the current place in a content file while its fields are read, and turns reference values
 * into object pointers. Push and Pop maintain the path that Error and NoteDeferred attach to what
 * they record. ResolveReference sends "prefab" and "asset" values to the resource cache and "ref"
 * values to ResolvePath, which walks the tree handed over by SetTree, so SetTree has to come
 * before a "ref" is resolved. A null result stands for a JSON null or a failure; only the failure
 * adds a problem.
 */
#include "engine/content/ContentReader.h"

#include "engine/content/ContentPath.h"
#include "engine/content/ResourceCache.h"
#include "engine/core/Component.h"
#include "engine/core/FieldJson.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {

const char* const ReferenceForms = "a reference {\"ref\": path}, {\"ref\": path, \"component\": type}, "
                                   "{\"prefab\": path}, {\"asset\": path} or null";

// Looks at direct children only and returns all matches, so that ResolvePath can tell a missing
// name from an ambiguous one.
std::vector<GameObject*> ChildrenNamed(const GameObject& parent, std::string_view name) {
    std::vector<GameObject*> out;
    for (int i = 0; i < parent.transform().childCount(); ++i) {
        GameObject& child = parent.transform().GetChild(i)->gameObject();
        if (child.name() == name) out.push_back(&child);
    }
    return out;
}

// An empty path gives one empty segment, not an empty list, so segments[0] exists for whatever
// path ResolvePath passes in.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        segments.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return segments;
}

} // namespace

ContentReader::ContentReader(std::string label, std::string contentDirectory)
    : label_(std::move(label)), contentDirectory_(std::move(contentDirectory)) {}

void ContentReader::Error(const std::string& problem) {
    problems_.push_back({label_, JsonPath(), problem});
}

void ContentReader::Push(std::string segment) {
    path_.push_back(std::move(segment));
}

void ContentReader::Pop() {
    if (!path_.empty()) path_.pop_back();
}

std::string ContentReader::JsonPath() const {
    std::string path;
    for (const std::string& segment : path_) {
        // List readers push "[i]"; messages show JSON-pointer style "/i".
        const bool index = segment.size() > 2 && segment.front() == '[' && segment.back() == ']';
        // For example, the segments "children", "[0]" and "speed" become "/children/0/speed".
        path += "/" + (index ? segment.substr(1, segment.size() - 2) : segment);
    }
    return path;
}

std::string ContentReader::Where() const {
    const std::string path = JsonPath();
    return path.empty() ? label_ : label_ + ": " + path;
}

void ContentReader::SetTree(std::vector<GameObject*> roots, bool singleRoot) {
    roots_ = std::move(roots);
    singleRoot_ = singleRoot;
}

void ContentReader::NoteDeferred(std::string kind, std::string path) {
    deferred_.push_back({Where(), std::move(kind), std::move(path)});
}

Object* ContentReader::ResolveReference(const nlohmann::json& value) {
    if (value.is_null()) return nullptr;
    if (!value.is_object() || value.empty()) {
        Error(std::string("expected ") + ReferenceForms + ", found " + detail::Describe(value));
        return nullptr;
    }
    for (const char* kind : {"prefab", "asset"}) {
        auto it = value.find(kind);
        if (it == value.end()) continue;
        // The key must stand alone: "component" or "index" beside "prefab" is refused here, since
        // those two belong to "ref".
        if (value.size() != 1 || !it->is_string()) {
            Error(std::string("expected {\"") + kind + "\": path} alone, found " + detail::Describe(value));
            return nullptr;
        }
        const LoadResult<Object*> loaded = ResourceCache::Instance().LoadForReference(it->get<std::string>());
        if (!loaded.ok()) {
            // Only the first load problem is passed on, and only its text: Error files it under
            // this file's label and path, so the message points at the reference.
            Error(loaded.problems.front().problem);
            return nullptr;
        }
        Object* target = loaded.value;
        const bool isPrefab = dynamic_cast<GameObject*>(target) != nullptr;
        // The key has to agree with what the file turned out to hold: an "asset" reference whose
        // target is a GameObject fails here, as does a "prefab" one whose target is not.
        if (isPrefab != (std::string_view(kind) == "prefab")) {
            Error(Quoted(it->get<std::string>()) + " is " + (isPrefab ? "a prefab" : "a data asset") +
                  ", not " + (isPrefab ? "a data asset" : "a prefab"));
            return nullptr;
        }
        return target;
    }
    if (value.contains("ref")) return ResolvePath(value);
    Error(std::string("expected ") + ReferenceForms + ", found " + detail::Describe(value));
    return nullptr;
}

Object* ContentReader::ResolvePath(const nlohmann::json& value) {
    for (const auto& [key, item] : value.items()) {
        if (key != "ref" && key != "component" && key != "index") {
            Error("a reference has no key \"" + key + "\" (keys: ref, component, index)");
            return nullptr;
        }
    }
    // The value is const, so [] must not meet a missing key; ResolveReference has already
    // confirmed that "ref" is there.
    const nlohmann::json& ref = value["ref"];
    if (!ref.is_string()) {
        Error("expected the path of an object of this file, found " + detail::Describe(ref));
        return nullptr;
    }
    // Besides giving a clear message for data assets, this keeps roots_.front() below from being
    // called on an empty list.
    if (roots_.empty()) {
        Error("\"ref\" names objects of a prefab or scene file; a data asset can only name other files "
              "({\"prefab\": path} or {\"asset\": path})");
        return nullptr;
    }
    const std::string path = ref.get<std::string>();
    const std::vector<std::string> segments = SplitPath(path);

    // The first step: the root itself (prefab, empty path) or a root by name (scene).
    GameObject* current = nullptr;
    std::size_t next = 0;
    if (singleRoot_) {
        current = roots_.front();
        // Skips the single empty segment of "", leaving the root as the target. Otherwise the loop
        // would search for a child with an empty name. For "Body/Head" next stays 0, because the
        // root's own name is not part of a prefab path.
        if (path.empty()) next = segments.size();
    } else {
        std::vector<GameObject*> matches;
        for (GameObject* root : roots_)
            if (root->name() == segments[0]) matches.push_back(root);
        // Exactly one root may match. Picking the first of several would make the target depend on
        // the order of the roots.
        if (matches.size() != 1) {
            Error(matches.empty()
                      ? "no root object named \"" + segments[0] + "\" for reference \"" + path + "\""
                      : "reference \"" + path + "\" is ambiguous: " + std::to_string(matches.size()) +
                            " root objects are named \"" + segments[0] + "\"");
            return nullptr;
        }
        current = matches.front();
        next = 1;
    }
    for (std::size_t i = next; i < segments.size(); ++i) {
        std::vector<GameObject*> matches = ChildrenNamed(*current, segments[i]);
        // The same rule holds at each step down: no match and several matches both end the search
        // with an error.
        if (matches.size() != 1) {
            Error(matches.empty()
                      ? "reference \"" + path + "\" names nothing: \"" + current->name() +
                            "\" has no child \"" + segments[i] + "\""
                      : "reference \"" + path + "\" is ambiguous: \"" + current->name() + "\" has " +
                            std::to_string(matches.size()) + " children named \"" + segments[i] + "\"");
            return nullptr;
        }
        current = matches.front();
    }

    auto component = value.find("component");
    if (component == value.end()) {
        if (value.contains("index")) {
            Error("\"index\" picks among components and needs \"component\"");
            return nullptr;
        }
        return current;
    }
    const TypeInfo* type =
        component->is_string() ? TypeRegistry::Find(component->get<std::string>()) : nullptr;
    if (!type) {
        Error(component->is_string()
                  ? "unknown component type \"" + component->get<std::string>() + "\""
                  : "expected a component type name, found " + detail::Describe(*component));
        return nullptr;
    }
    int index = 0;
    if (auto it = value.find("index"); it != value.end()) {
        // The range is checked as long long before the value is narrowed to int below.
        if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 1000) {
            Error("expected a component index 0, 1, ..., found " + detail::Describe(*it));
            return nullptr;
        }
        index = it->get<int>();
    }
    int seen = 0;
    // IsA lets derived types count too. seen rises only for matching components: with index 1, the
    // first match compares 0 and is passed over, the second compares 1 and is returned. When the
    // loop runs out, seen holds the number of matches for the message below.
    for (const auto& c : current->components())
        if (c->typeInfo() && c->typeInfo()->IsA(*type) && seen++ == index) return c.get();
    Error("\"" + (path.empty() ? current->name() : path) + "\" has " +
          (seen == 0
               ? "no " + type->name + " component"
               : "only " + std::to_string(seen) + " " + type->name + " component" + (seen > 1 ? "s" : "")));
    return nullptr;
}

} // namespace engine
