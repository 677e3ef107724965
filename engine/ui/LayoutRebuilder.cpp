/*
 * Runs one layout pass by flattening the active objects under a root into a parents-first list and
 * walking that list four times: widths are reported children first and set parents first, then
 * heights the same way. While the walks run, `current` points at the pass, so that `ElementsOf`
 * can answer size queries from the collected lists instead of searching components again. A
 * controller may start another rebuild from inside a walk; each nesting level then works in its
 * own `Pass`. The rectangles are synchronised once, after all four walks.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

namespace engine {

namespace {

// Components that are not a `Behaviour` have no enabled state to test, so they count until they
// are being destroyed.
bool Live(const Component& c) {
    if (c.destroying()) return false;
    return !ComponentCast<Behaviour>(&c) || c.isActiveAndEnabled();
}

/// One object of the tree with its layout parts, found once per pass: looking components up is
/// what layout spends most of its time on otherwise.
struct Node {
    GameObject* object = nullptr;
    RectTransform* rect = nullptr;
    std::vector<ILayoutElement*> elements;
    std::vector<ILayoutController*> selfControllers;
    std::vector<ILayoutController*> controllers;
};

struct Pass {
    std::vector<Node> nodes; // parents before children; the first `used` are this pass's
    std::size_t used = 0;
    std::vector<std::pair<const GameObject*, std::size_t>> index; // by object, for lookups

    // Reuses a slot of an earlier pass where there is one, and clearing its vectors keeps their
    // capacity. The returned reference holds only until the next `Add`, which may grow `nodes` and
    // move them.
    Node& Add(GameObject& object) {
        if (used == nodes.size()) nodes.emplace_back();
        Node& node = nodes[used++];
        node.object = &object;
        node.rect = nullptr;
        node.elements.clear();
        node.selfControllers.clear();
        node.controllers.clear();
        return node;
    }
};

// Passes by nesting depth, kept with their memory: the layout runs over every canvas each frame.
std::vector<std::unique_ptr<Pass>> passes;
// Number of rebuilds now running, which is also the slot in `passes` that the next one takes.
std::size_t depth = 0;
Pass* current = nullptr;

void Collect(GameObject& object, Pass& pass) {
    if (!object.activeInHierarchy()) return;
    Node& node = pass.Add(object);
    for (const auto& c : object.components()) {
        Component* component = c.get();
        if (auto* rect = ComponentCast<RectTransform>(component)) {
            if (!component->destroying()) node.rect = rect;
            continue;
        }
        if (!Live(*component)) continue;
        if (auto* e = ComponentCast<ILayoutElement>(component)) node.elements.push_back(e);
        // A self controller is an `ILayoutController` too, so it has to be tested first or it
        // would land in the ordinary list.
        if (auto* self = ComponentCast<ILayoutSelfController>(component))
            node.selfControllers.push_back(self);
        else if (auto* controller = ComponentCast<ILayoutController>(component))
            node.controllers.push_back(controller);
    }
    // Must come before the recursion: `used - 1` is this object's slot only until a child is
    // added, and `node` may dangle after that.
    pass.index.emplace_back(&object, pass.used - 1);
    Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i)
        Collect(t.GetChild(i)->gameObject(), pass);
}

} // namespace

// Sees the innermost pass only: during a nested rebuild, an object covered just by the outer one
// gives null and the caller has to search for itself.
const std::vector<ILayoutElement*>* LayoutRebuilder::ElementsOf(const GameObject& object) {
    if (!current) return nullptr;
    const auto& index = current->index;
    auto it = std::lower_bound(index.begin(), index.end(), &object,
                               [](const auto& entry, const GameObject* o) { return entry.first < o; });
    return it == index.end() || it->first != &object ? nullptr : &current->nodes[it->second].elements;
}

void LayoutRebuilder::Rebuild(RectTransform& root) {
    // A nested call may reallocate `passes`, but the `Pass` objects are held by pointer, so the
    // outer call's `pass` reference stays good.
    if (passes.size() == depth) passes.push_back(std::make_unique<Pass>());
    Pass& pass = *passes[depth];
    pass.used = 0;
    pass.index.clear();
    Collect(root.gameObject(), pass);
    // `ElementsOf` does a binary search by object address, so the index must be sorted before
    // `current` exposes it.
    std::sort(pass.index.begin(), pass.index.end());
    Pass* outer = current;
    current = &pass;
    ++depth;
    const auto nodes = std::span(pass.nodes.data(), pass.used);
    // Reversed, the parents-first order has every child before its parent.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        for (ILayoutElement* e : it->elements)
            e->CalculateLayoutInputHorizontal();
    // Parents first, so a child has received its width before its own controllers divide it. Self
    // controllers precede the others because they may change the rectangle the others work in.
    for (Node& n : nodes) {
        for (ILayoutController* c : n.selfControllers)
            c->SetLayoutHorizontal();
        for (ILayoutController* c : n.controllers)
            c->SetLayoutHorizontal();
    }
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        for (ILayoutElement* e : it->elements)
            e->CalculateLayoutInputVertical();
    for (Node& n : nodes) {
        for (ILayoutController* c : n.selfControllers)
            c->SetLayoutVertical();
        for (ILayoutController* c : n.controllers)
            c->SetLayoutVertical();
    }
    // From here on lookups go to the outer pass again, or find none if this was the outermost.
    --depth;
    current = outer;
    const RectTransform::SteadyScope steady;
    for (Node& n : nodes)
        if (n.rect) n.rect->SyncSelf();
}

} // namespace engine
