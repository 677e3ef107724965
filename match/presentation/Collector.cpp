/*
 * Spawns icons that fly to a target and tracks those still in flight. Both Create overloads go
 * through Spawn, which clones the template, starts the item and records it in itemCollects. An
 * item calls Remove when it arrives, which drops it from the list and fires the callbacks. The
 * list thus decides when OnComplete is due.
 */
#include "match/presentation/Collector.h"

#include "match/presentation/ItemCollect.h"

#include "framework/utilities/Constants.h"

#include "engine/core/Destroy.h"
#include "engine/core/Find.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace floatfall {

ENGINE_REGISTER_TYPE(Collector, "Collector") {
    type.Field("CountMax", &Collector::CountMax)
        .Field("moveSpeed", &Collector::moveSpeed)
        .Field("iconDefault", &Collector::iconDefault)
        .Field("itemCollectPrefab", &Collector::itemCollectPrefab);
}

Collector* Collector::Instance() {
    if (!instance) instance = engine::Ref<Collector>(engine::FindObjectOfType<Collector>());
    return instance.get();
}

engine::Vector3 Collector::BottomLeft() {
    return tarvix::common::Constants::BottomLeft();
}

engine::Vector3 Collector::UpRight() {
    return tarvix::common::Constants::UpRight();
}

void Collector::Create(const engine::Vector3& target, const engine::Sprite& icon, int count) {
    // With CountMax 50, a count of 80 makes 50 items and -3 makes none. With no items, nothing
    // arrives and neither callback is fired.
    const int items = std::min(std::max(count, 0), CountMax);
    for (int k = 0; k < items; ++k) {
        const engine::Vector3 low = BottomLeft(), high = UpRight();
        const float x = engine::Random::Range(low.x, high.x);
        const float y = engine::Random::Range(low.y, high.y);
        Spawn({x, y, 0.f}, target, icon);
    }
}

void Collector::Create(const engine::Vector3& start, const engine::Vector3& target,
                       const engine::Sprite& icon) {
    Spawn(start, target, icon);
}

void Collector::Spawn(const engine::Vector3& start, const engine::Vector3& target,
                      const engine::Sprite& icon) {
    engine::GameObject* prefab = itemCollectPrefab.get();
    if (!prefab) {
        engine::Log::Error("{}: the collect effect has no item template (itemCollectPrefab)", name());
        return;
    }
    engine::GameObject* copy = engine::Instantiate(*prefab, &transform());
    auto* item = copy->GetComponent<ItemCollect>();
    if (!item) {
        engine::Log::Error("{}: the item template {} has no ItemCollect", name(), prefab->name());
        // This copy is not in itemCollects and will never report an arrival, so it has to be
        // removed here.
        engine::DestroyImmediate(copy);
        return;
    }
    // Position and activation come before Initialize, whose coroutine flies the item from wherever
    // it stands.
    copy->transform().SetPosition(start);
    copy->SetActive(true);
    item->Initialize(*this, icon, target);
    itemCollects.emplace_back(item);
}

void Collector::Remove(ItemCollect& item) {
    // Empty references go too: an item destroyed in flight never calls Remove, and its entry would
    // keep the list from becoming empty.
    std::erase_if(itemCollects, [&](const engine::Ref<ItemCollect>& r) { return r.get() == &item || !r; });
    engine::Destroy(&item.gameObject());
    if (OnStep) OnStep();
    // Tested after OnStep, so items that OnStep creates put off the completion.
    if (itemCollects.empty() && OnComplete) OnComplete();
}

} // namespace floatfall
