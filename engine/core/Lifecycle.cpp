/*
 * Runs the component callbacks and keeps the lists the frame phases walk. Activation first flags a
 * subtree and collects handles, then wakes the components; enabling puts each on its lists and
 * queues its Start. Disabling leaves null holes that Compact closes once no walk is running. Game
 * code may do anything from a callback, so state is updated before the callback runs, and handles
 * are resolved again wherever the target may have been freed. FixedUpdate, Update and LateUpdate
 * reach a component only after RunStarts has started it.
 */
#include "engine/core/Lifecycle.h"

#include "engine/core/Component.h"
#include "engine/core/Destroy.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

bool Lifecycle::Belongs(const Component& c, List list) {
    switch (list) {
    case FixedUpdates:
        return c.frameCallbacks_ & FixedUpdateCallback;
    case Updates:
        return c.frameCallbacks_ & UpdateCallback;
    case LateUpdates:
        return c.frameCallbacks_ & LateUpdateCallback;
    case Live:
    case ListCount:
        break;
    }
    return true;
}

void Lifecycle::Enable(Component& c) {
    if (c.enabledLive_ || c.destroying_) return;
    c.enabledLive_ = true;
    for (int list = 0; list < ListCount; ++list) {
        if (!Belongs(c, static_cast<List>(list))) continue;
        std::vector<Component*>& items = lists_[list].items;
        // The slot lets Disable find the entry without a search; a negative slot means the
        // component is not on that list.
        c.listSlots_[list] = static_cast<int>(items.size());
        items.push_back(&c);
    }
    // startQueued_ keeps a component that is switched off and on again before its Start from being
    // queued twice.
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.push_back(c.handle());
    }
    // Comes last because OnEnable may disable or destroy the component; nothing here touches it
    // afterwards.
    c.OnEnable();
}

void Lifecycle::Disable(Component& c) {
    if (!c.enabledLive_) return;
    c.enabledLive_ = false;
    for (int list = 0; list < ListCount; ++list) {
        int& slot = c.listSlots_[list];
        if (slot < 0) continue;
        // Erasing would shift entries under a running walk and make the other slots wrong. With A,
        // B, C listed, disabling B leaves A, null, C, and C keeps slot 2 until Compact moves it to
        // 1.
        lists_[list].items[static_cast<std::size_t>(slot)] = nullptr;
        lists_[list].holes = true;
        slot = -1;
    }
    c.OnDisable();
}

void Lifecycle::AwakeAndEnable(Component& c) {
    // Taken before Awake, since the component may no longer exist to be asked for it afterwards.
    const ObjectHandle self = c.handle();
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
        // Awake may have destroyed the component (a duplicate singleton removes its own object).
        if (!Object::Resolve(self)) return;
    }
    // Awake may have switched the component or its object off.
    if (c.enabled_ && c.gameObject_->activeInHierarchy_ && !c.destroying_) Enable(c);
}

// Lists parents before their children, which becomes the order of waking. A child whose own flag
// is off is skipped with everything below it. The early return keeps an object from being listed
// twice, even when ActivateAll gets both it and an ancestor.
void Lifecycle::MarkActive(GameObject& object, std::vector<ObjectHandle>& woken) {
    if (object.activeInHierarchy_ || object.destroying_) return;
    object.activeInHierarchy_ = true;
    woken.push_back(object.handle());
    for (int i = 0; i < object.transform_.childCount(); ++i) {
        GameObject& child = object.transform_.GetChild(i)->gameObject();
        if (child.activeSelf_) MarkActive(child, woken);
    }
}

void Lifecycle::Wake(const std::vector<ObjectHandle>& objects) {
    for (ObjectHandle h : objects) {
        // Index loop and fresh look-ups: a callback may add components, or deactivate or destroy
        // objects further down the list.
        for (std::size_t i = 0;; ++i) {
            auto* object = static_cast<GameObject*>(Object::Resolve(h));
            if (!object || !object->activeInHierarchy_ || i >= object->components_.size()) break;
            AwakeAndEnable(*object->components_[i]);
        }
    }
}

void Lifecycle::Activate(GameObject& object) {
    std::vector<ObjectHandle> woken;
    MarkActive(object, woken);
    Wake(woken);
}

void Lifecycle::ActivateAll(const std::vector<GameObject*>& roots) {
    std::vector<ObjectHandle> woken;
    for (GameObject* root : roots)
        if (root->activeSelf_ &&
            (!root->transform_.parent() || root->transform_.parent()->gameObject().activeInHierarchy_))
            MarkActive(*root, woken);
    Wake(woken);
}

void Lifecycle::Deactivate(GameObject& object) {
    if (!object.activeInHierarchy_) return;
    // Cleared before any OnDisable runs, so a callback already sees the object as inactive and
    // AwakeAndEnable will not enable its components again.
    object.activeInHierarchy_ = false;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        Disable(c);
        Scheduler::StopAllOwnedBy(c);
    }
    for (int i = 0; i < object.transform_.childCount(); ++i)
        Deactivate(object.transform_.GetChild(i)->gameObject());
}

void Lifecycle::DestroyNow(GameObject& object) {
    if (object.destroying_) return;
    // Runs first so that OnDisable comes before OnDestroy, while the objects are not yet marked as
    // dying.
    Deactivate(object);
    auto mark = [](auto& self, GameObject& o) -> void {
        o.destroying_ = true;
        for (int i = 0; i < o.transform_.childCount(); ++i)
            self(self, o.transform_.GetChild(i)->gameObject());
    };
    // The whole subtree is marked before the first OnDestroy. A nested DestroyNow on one of these
    // objects then returns at once, and one on a component leaves components_ unchanged, which the
    // loop below is iterating.
    mark(mark, object);
    // Children first, so a parent's OnDestroy still sees its children's components alive.
    std::vector<GameObject*> order;
    auto collect = [&](auto& self, GameObject& o) -> void {
        for (int i = 0; i < o.transform().childCount(); ++i)
            self(self, o.transform().GetChild(i)->gameObject());
        order.push_back(&o);
    };
    // The order is fixed up front: for a root R with child A and grandchild B it is B, A, R.
    collect(collect, object);
    for (GameObject* o : order) {
        for (auto& c : o->components_) {
            if (c->destroying_) continue;
            c->destroying_ = true;
            Scheduler::StopAllOwnedBy(*c);
            // A component that never woke gets no OnDestroy.
            if (c->awoken_) c->OnDestroy();
        }
    }
    // Detaching hands over ownership, and the reset then frees the object with its whole subtree,
    // after all the OnDestroy calls.
    std::unique_ptr<GameObject> owned = object.transform_.Detach();
    owned.reset();
}

void Lifecycle::DestroyNow(Component& c) {
    if (c.destroying_) return;
    Disable(c);
    c.destroying_ = true;
    Scheduler::StopAllOwnedBy(c);
    if (c.awoken_) c.OnDestroy();
    GameObject& object = *c.gameObject_;
    // Only remove the component itself when the object stays; a dying object frees it with the rest.
    if (object.destroying_) return;
    auto& list = object.components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    // Frees the component, so c must not be used past this point.
    if (it != list.end()) list.erase(it);
}

void Lifecycle::ScheduleDestroy(Object& target, float delaySeconds) {
    // A negative delay counts as zero. The handle lets the target die earlier by other means
    // without leaving a dangling entry.
    destroyQueue_.push_back({target.handle(), Time::timeAsDouble() + std::max(0.f, delaySeconds)});
}

void Lifecycle::RunStarts() {
    // A Start may enable further components. They go into the emptied startQueue_, not the batch
    // being iterated, and the outer loop starts them within the same call.
    while (!startQueue_.empty()) {
        std::vector<ObjectHandle> queue;
        queue.swap(startQueue_);
        for (ObjectHandle h : queue) {
            auto* c = static_cast<Component*>(Object::Resolve(h));
            if (!c) continue;
            // Cleared even when the component is skipped for being disabled, so the next Enable
            // can queue it again.
            c->startQueued_ = false;
            if (c->started_ || !c->enabledLive_) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

void Lifecycle::RunFixedUpdate() {
    Walk(FixedUpdates, [](Component& c) {
        if (c.started_ && c.enabledLive_) c.FixedUpdate();
    });
}

void Lifecycle::RunUpdate() {
    Walk(Updates, [](Component& c) {
        if (c.started_ && c.enabledLive_) c.Update();
    });
}

void Lifecycle::RunLateUpdate() {
    Walk(LateUpdates, [](Component& c) {
        if (c.started_ && c.enabledLive_) c.LateUpdate();
    });
}

void Lifecycle::RunDeferredDestroys() {
    if (destroyQueue_.empty()) return;
    // One pass keeps the waiting entries in order and moves the due ones into a reused buffer, so a
    // frame with pending destroys allocates nothing. The buffer is taken while destroying: OnDestroy
    // may schedule more (they land in destroyQueue_ and wait for the next frame).
    std::vector<PendingDestroy> due;
    due.swap(dueBuffer_);
    const double now = Time::timeAsDouble();
    std::size_t kept = 0;
    for (const PendingDestroy& p : destroyQueue_) {
        // The small tolerance absorbs rounding: in doubles 0.1 + 0.2 comes out slightly above 0.3,
        // and without it an entry due then would miss a pass at 0.3. With entries due at 1, 9 and
        // 2 and now at 3, the first and third move to due and the 9 slides to the front.
        if (now + 1e-9 >= p.due)
            due.push_back(p);
        else
            destroyQueue_[kept++] = p;
    }
    destroyQueue_.resize(kept);
    for (const PendingDestroy& p : due) {
        // Resolved only when its turn comes, because an earlier entry may have freed this target,
        // as when a parent and its child are both due or one object was scheduled twice.
        Object* target = Object::Resolve(p.target);
        if (auto* go = dynamic_cast<GameObject*>(target))
            DestroyNow(*go);
        else if (auto* c = dynamic_cast<Component*>(target))
            DestroyNow(*c);
    }
    // clear keeps the capacity, which the swap hands back for the next pass.
    due.clear();
    dueBuffer_.swap(due);
}

void Lifecycle::Compact() {
    // An outer walk still indexes up to the count it took at its start, so the lists must not
    // shrink until the outermost walk ends.
    if (walking_ > 0) return;
    for (int list = 0; list < ListCount; ++list) {
        ComponentList& l = lists_[list];
        if (!l.holes) continue;
        std::size_t out = 0;
        for (Component* c : l.items) {
            if (!c) continue;
            c->listSlots_[list] = static_cast<int>(out);
            // Writing into the vector being read works because out never passes the read position.
            l.items[out++] = c;
        }
        l.items.resize(out);
        l.holes = false;
    }
}

// Counts entries rather than taking the size, since holes may still be waiting for Compact.
std::size_t Lifecycle::liveCount() {
    const std::vector<Component*>& live = lists_[Live].items;
    return static_cast<std::size_t>(std::count_if(live.begin(), live.end(), [](Component* c) { return c; }));
}

std::size_t Lifecycle::callbackCount(FrameCallback callback) {
    const List list = callback == FixedUpdateCallback ? FixedUpdates
                      : callback == UpdateCallback    ? Updates
                                                      : LateUpdates;
    const std::vector<Component*>& items = lists_[list].items;
    return static_cast<std::size_t>(
        std::count_if(items.begin(), items.end(), [](Component* c) { return c; }));
}

// Empties the bookkeeping without running any callback; the components' own flags and slots are
// not touched.
void Lifecycle::Reset() {
    for (ComponentList& l : lists_) {
        l.items.clear();
        l.holes = false;
    }
    startQueue_.clear();
    destroyQueue_.clear();
    walking_ = 0;
}

// Even with no delay the object lives on until RunDeferredDestroys reaches it. Null is ignored.
void Destroy(GameObject* object, float delaySeconds) {
    if (object) Lifecycle::ScheduleDestroy(*object, delaySeconds);
}
void Destroy(Component* component, float delaySeconds) {
    if (component) Lifecycle::ScheduleDestroy(*component, delaySeconds);
}
// Runs OnDisable and OnDestroy and frees the object before returning, so pointers into its subtree
// are dead afterwards.
void DestroyImmediate(GameObject* object) {
    if (object) Lifecycle::DestroyNow(*object);
}
void DestroyImmediate(Component* component) {
    if (component) Lifecycle::DestroyNow(*component);
}

} // namespace engine
