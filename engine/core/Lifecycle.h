#pragma once

#include "engine/core/FrameCallbacks.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {

class Component;
class GameObject;

/// Engine-internal bookkeeping of the component lifecycle: which components are live (OnEnable
/// ran), which wait for Start, which wait to be destroyed. Game code never calls this.
class Lifecycle {
public:
    /// The object's activeInHierarchy became true: Awake (once) and OnEnable through the subtree.
    /// The whole subtree counts as active before the first Awake runs, so searches made from an
    /// Awake find objects that have not woken yet.
    static void Activate(GameObject& object);
    /// Activate for several roots at once (a scene that has just been built): every root counts as
    /// active before the first Awake of any of them.
    static void ActivateAll(const std::vector<GameObject*>& roots);
    /// The object's activeInHierarchy became false: OnDisable through the subtree, routines end.
    static void Deactivate(GameObject& object);
    /// A component was added to an active object, or switched on/off.
    static void AwakeAndEnable(Component& c);
    static void Enable(Component& c);
    static void Disable(Component& c);
    static void DestroyNow(GameObject& object);
    static void DestroyNow(Component& component);
    static void ScheduleDestroy(Object& target, float delaySeconds);

    // Frame phases.
    static void RunStarts();
    static void RunFixedUpdate();
    static void RunUpdate();
    static void RunLateUpdate();
    static void RunDeferredDestroys();
    /// Sends an application event to every live component.
    template <class F> static void ForEachLive(F&& f);

    static std::size_t liveCount();
    /// Live components whose type overrides `callback` (one bit): the ones the frame walks call.
    static std::size_t callbackCount(FrameCallback callback);
    static void Reset();

private:
    /// Enabled components in the order they were enabled: every one (application events), and
    /// those whose type overrides FixedUpdate, Update or LateUpdate, so that the frame's walks
    /// never call an empty callback. Removal leaves a hole until the next compaction.
    enum List { Live, FixedUpdates, Updates, LateUpdates, ListCount };
    struct ComponentList {
        std::vector<Component*> items;
        bool holes;
    };

    template <class F> static void Walk(List list, F&& f);
    static void MarkActive(GameObject& object, std::vector<ObjectHandle>& woken);
    static void Wake(const std::vector<ObjectHandle>& objects);
    static void Compact();
    /// The lists `c` belongs on: Live always, the others as its type overrides them.
    static bool Belongs(const Component& c, List list);

    struct PendingDestroy {
        ObjectHandle target;
        double due;
    };
    static inline ComponentList lists_[ListCount]{};
    static inline std::vector<ObjectHandle> startQueue_;
    static inline std::vector<PendingDestroy> destroyQueue_;
    static inline std::vector<PendingDestroy> dueBuffer_; // reused by RunDeferredDestroys
    static inline int walking_ = 0;
};

template <class F> void Lifecycle::Walk(List list, F&& f) {
    ++walking_;
    // Components made during the walk wait for the next one; removed ones leave a hole.
    const std::vector<Component*>& items = lists_[list].items;
    const std::size_t count = items.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Component* c = items[i]) f(*c);
    --walking_;
    Compact();
}

template <class F> void Lifecycle::ForEachLive(F&& f) {
    Walk(Live, f);
}

} // namespace engine
