#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"

#include <functional>
#include <vector>

namespace floatfall {

class ItemCollect;

/// The collect effect of a user-interface layer: icons (coins, gems) appear and fly to a target,
/// each arrival reported by OnStep and the last one by OnComplete.
class Collector : public engine::Behaviour {
public:
    /// The collector of the loaded scene, found on first use and kept; null when there is none.
    static Collector* Instance();
    /// World points of the main camera's bottom-left and top-right view corners.
    static engine::Vector3 BottomLeft();
    static engine::Vector3 UpRight();

    std::function<void()> OnComplete;
    std::function<void()> OnStep;
    /// Most items one Create makes.
    int CountMax = 50;
    /// Flying speed, world units per second.
    float moveSpeed = 10.f;
    /// Picture of an item made without an icon.
    engine::Sprite iconDefault;
    /// Template of one item; it carries an ItemCollect.
    engine::Ref<engine::GameObject> itemCollectPrefab;
    /// The items still flying.
    std::vector<engine::Ref<ItemCollect>> itemCollects;

    /// min(max(count, 0), CountMax) items at random points of the view, flying to `target`.
    void Create(const engine::Vector3& target, const engine::Sprite& icon, int count);
    /// One item from `start` to `target`.
    void Create(const engine::Vector3& start, const engine::Vector3& target, const engine::Sprite& icon);
    /// An item has arrived: forgets and destroys it, then reports the step (and the end after the last).
    void Remove(ItemCollect& item);

private:
    void Spawn(const engine::Vector3& start, const engine::Vector3& target, const engine::Sprite& icon);

    static inline engine::Ref<Collector> instance;
};

} // namespace floatfall
