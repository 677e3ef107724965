#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

#include <unordered_map>
#include <vector>

namespace engine {

namespace {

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
    std::vector<Node> nodes; // parents before children
    std::unordered_map<const GameObject*, std::size_t> index;
};

Pass* current = nullptr;

void Collect(GameObject& object, Pass& pass) {
    if (!object.activeInHierarchy()) return;
    Node node;
    node.object = &object;
    for (const auto& c : object.components()) {
        Component* component = c.get();
        if (auto* rect = ComponentCast<RectTransform>(component)) {
            if (!component->destroying()) node.rect = rect;
            continue;
        }
        if (!Live(*component)) continue;
        if (auto* e = ComponentCast<ILayoutElement>(component)) node.elements.push_back(e);
        if (auto* self = ComponentCast<ILayoutSelfController>(component))
            node.selfControllers.push_back(self);
        else if (auto* controller = ComponentCast<ILayoutController>(component))
            node.controllers.push_back(controller);
    }
    pass.index[&object] = pass.nodes.size();
    pass.nodes.push_back(std::move(node));
    Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i)
        Collect(t.GetChild(i)->gameObject(), pass);
}

} // namespace

const std::vector<ILayoutElement*>* LayoutRebuilder::ElementsOf(const GameObject& object) {
    if (!current) return nullptr;
    auto it = current->index.find(&object);
    return it == current->index.end() ? nullptr : &current->nodes[it->second].elements;
}

void LayoutRebuilder::Rebuild(RectTransform& root) {
    Pass pass;
    Collect(root.gameObject(), pass);
    Pass* outer = current;
    current = &pass;
    auto& nodes = pass.nodes;
    // Reversed, the parents-first order has every child before its parent.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        for (ILayoutElement* e : it->elements)
            e->CalculateLayoutInputHorizontal();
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
    current = outer;
    const RectTransform::SteadyScope steady;
    for (Node& n : nodes)
        if (n.rect) n.rect->SyncSelf();
}

} // namespace engine
