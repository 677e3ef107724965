/*
 * Answers how big an object wants to be by merging what its layout elements report. During a
 * layout pass the elements come from the list `LayoutRebuilder` collected; at other times the
 * object's components are searched on each call.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

bool CountsForLayout(const Component& c) {
    return !ComponentCast<Behaviour>(&c) || c.isActiveAndEnabled();
}

// The highest priority with an opinion wins, and equal priorities take the larger value. With 80
// and 120 at priority 0 the result is 120; an element of priority 1 reporting 50 makes it 50,
// although that is smaller.
template <class Get> float Property(const RectTransform& rect, Get get) {
    float best = 0.f;
    int bestPriority = -1000000;
    std::vector<const ILayoutElement*> found;
    if (const auto* cached = LayoutRebuilder::ElementsOf(rect.gameObject())) {
        found.assign(cached->begin(), cached->end());
    } else {
        // Applies the same conditions as the rebuilder's collection, so a query gives the same
        // answer inside and outside a pass.
        for (const auto& c : rect.gameObject().components())
            if (const auto* e = ComponentCast<ILayoutElement>(c.get());
                e && !c->destroying() && CountsForLayout(*c))
                found.push_back(e);
    }
    for (const ILayoutElement* e : found) {
        const float v = get(*e);
        // Skipped before the priority is looked at, so an element without an opinion cannot hide
        // one of lower priority.
        if (v < 0.f) continue;
        const int priority = e->layoutPriorityValue();
        if (priority > bestPriority) {
            best = v;
            bestPriority = priority;
        } else if (priority == bestPriority) {
            best = std::max(best, v);
        }
    }
    return best;
}

} // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return axis == 0 ? Property(rect, [](const ILayoutElement& e) { return e.layoutMinWidth(); })
                     : Property(rect, [](const ILayoutElement& e) { return e.layoutMinHeight(); });
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    const float preferred =
        axis == 0 ? Property(rect, [](const ILayoutElement& e) { return e.layoutPreferredWidth(); })
                  : Property(rect, [](const ILayoutElement& e) { return e.layoutPreferredHeight(); });
    // A minimum of 100 with a preferred size of 60 gives 100, so callers can rely on preferred
    // minus minimum not being negative.
    return std::max(preferred, GetMinSize(rect, axis));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return axis == 0 ? Property(rect, [](const ILayoutElement& e) { return e.layoutFlexibleWidth(); })
                     : Property(rect, [](const ILayoutElement& e) { return e.layoutFlexibleHeight(); });
}

// One active ignorer that says yes is enough. The components are searched every time, because the
// pass keeps lists of elements and controllers but not of ignorers.
bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
    for (const auto& c : rect.gameObject().components())
        if (const auto* i = ComponentCast<ILayoutIgnorer>(c.get());
            i && CountsForLayout(*c) && i->ignoresLayout())
            return true;
    return false;
}

} // namespace engine
