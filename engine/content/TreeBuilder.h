#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace engine {

class Component;
class ContentReader;
class GameObject;
class Scene;
class Transform;

/// Builds game objects from the nodes of a prefab or scene file, in two passes: Create makes every
/// object and component (asleep, fields unread), then ReadFields reads the component fields, when
/// every object a reference may name exists. A node:
///   {"name": "Blade", "tag": "Weapon", "layer": 0, "active": true,
///    "transform": {"position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1]},
///    "components": [{"$type": "WeaponRotation", "speed": 90, "enabled": true}],
///    "children": [ ... ]}
/// or a copy of another prefab, with the same keys adding to or overriding the copy:
///   {"prefab": "Prefabs/Saw/Saw", "name": "Saw 2", "transform": {"position": [3, 0, 0]}}
/// Rotations are Euler angles in degrees. Problems go to the reader; the caller throws the tree
/// away when there are any.
class TreeBuilder {
public:
    explicit TreeBuilder(ContentReader& reader) : reader_(reader) {}

    /// The node's object under `parent`, or as an asleep root of `scene` when `parent` is null.
    /// Null when the node cannot be made (reported).
    GameObject* Create(const nlohmann::json& node, Transform* parent, Scene* scene,
                       const std::string& defaultName);
    void ReadFields();

    /// Deeper nesting is refused rather than risking the stack.
    static constexpr int MaxDepth = 64;

private:
    struct PendingFields {
        Component* component;
        const nlohmann::json* value;
        std::vector<std::string> path;
    };

    GameObject* CreateNode(const nlohmann::json& node, Transform* parent, Scene* scene,
                           const std::string& defaultName, int depth);
    GameObject* MakeObject(const nlohmann::json& node, Transform* parent, Scene* scene,
                           const std::string& defaultName);
    void ReadTransform(const nlohmann::json& value, GameObject& object);
    void AddComponents(const nlohmann::json& list, GameObject& object);
    void AddComponent(const nlohmann::json& value, GameObject& object);

    ContentReader& reader_;
    std::vector<PendingFields> pending_;
};

} // namespace engine
