#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace engine {

namespace {

bool Live(const Component& c) {
    if (c.destroying()) return false;
    return !dynamic_cast<const Behaviour*>(&c) || c.isActiveAndEnabled();
}

template <class F> void ChildrenFirst(GameObject& object, F&& f) {
    if (!object.activeInHierarchy()) return;
    Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i)
        ChildrenFirst(t.GetChild(i)->gameObject(), f);
    f(object);
}

template <class F> void ParentsFirst(GameObject& object, F&& f) {
    if (!object.activeInHierarchy()) return;
    f(object);
    Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i)
        ParentsFirst(t.GetChild(i)->gameObject(), f);
}

template <class I, class F> void EachLive(GameObject& object, F&& f) {
    // Components may not be added while the pass runs; a copy keeps the walk safe regardless.
    std::vector<I*> found;
    for (auto& c : object.components())
        if (auto* i = dynamic_cast<I*>(c.get()); i && Live(*c)) found.push_back(i);
    for (I* i : found)
        f(*i);
}

void SetLayout(GameObject& object, bool horizontal) {
    auto apply = [horizontal](ILayoutController& c) {
        horizontal ? c.SetLayoutHorizontal() : c.SetLayoutVertical();
    };
    EachLive<ILayoutSelfController>(object, apply);
    EachLive<ILayoutController>(object, [&](ILayoutController& c) {
        if (!dynamic_cast<ILayoutSelfController*>(&c)) apply(c);
    });
}

} // namespace

void LayoutRebuilder::Rebuild(RectTransform& root) {
    GameObject& top = root.gameObject();
    ChildrenFirst(top, [](GameObject& o) {
        EachLive<ILayoutElement>(o, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
    });
    ParentsFirst(top, [](GameObject& o) { SetLayout(o, true); });
    ChildrenFirst(top, [](GameObject& o) {
        EachLive<ILayoutElement>(o, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
    });
    ParentsFirst(top, [](GameObject& o) { SetLayout(o, false); });
    ParentsFirst(top, [](GameObject& o) {
        if (auto* rect = o.GetComponent<RectTransform>()) rect->SyncTransform();
    });
}

} // namespace engine
