/*
 * Flattens the canvas hierarchies into sorted layers of graphics. CollectUi opens a layer for each
 * active root canvas, and Walk goes down from there depth first, adding elements and carrying
 * opacity, raycast blocking and clip from parent to child. A nested canvas that overrides sorting
 * gets a layer of its own. Sorting comes last, because Walk addresses layers by their index.
 */
#include "engine/ui/UiScene.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

namespace {

// What an object inherits from its ancestors. Walk takes it by value, so changes reach descendants
// but not siblings. `clip` has meaning only while `clipped` is true.
struct WalkState {
    float alpha = 1.f;
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clip;
};

/// The user-interface components of one object, found in one pass over its components.
struct NodeParts {
    Canvas* canvas = nullptr;
    Mask* mask = nullptr;
    // True only for an enabled RectMask2D, whereas `mask` and `canvas` are stored in any state and
    // checked in Walk.
    bool rectMask = false;
    RectTransform* rect = nullptr;
    std::vector<CanvasGroup*> groups;
    std::vector<Graphic*> graphics;
};

void Parts(GameObject& object, NodeParts& out) {
    for (const auto& c : object.components()) {
        Component* component = c.get();
        if (component->destroying()) continue;
        if (auto* g = ComponentCast<Graphic>(component)) {
            out.graphics.push_back(g);
        } else if (auto* r = ComponentCast<RectTransform>(component)) {
            out.rect = r;
        } else if (auto* group = ComponentCast<CanvasGroup>(component)) {
            out.groups.push_back(group);
        } else if (auto* canvas = ComponentCast<Canvas>(component)) {
            out.canvas = canvas;
        } else if (auto* mask = ComponentCast<Mask>(component)) {
            out.mask = mask;
        } else if (auto* rectMask = ComponentCast<RectMask2D>(component)) {
            out.rectMask = out.rectMask || rectMask->isActiveAndEnabled();
        }
    }
}

void Walk(GameObject& object, WalkState state, std::size_t layer, std::vector<UiLayer>& layers,
          bool isLayerRoot) {
    if (!object.activeInHierarchy()) return;
    NodeParts parts;
    Parts(object, parts);
    Canvas* canvas = parts.canvas;
    // The same object is walked again as the root of the new layer; isLayerRoot keeps that second
    // call from opening yet another one. The inherited state goes along, so outer groups and masks
    // still apply.
    if (!isLayerRoot && canvas && canvas->isActiveAndEnabled() && canvas->overrideSorting) {
        UiLayer nested;
        nested.canvas = canvas;
        nested.renderModeRank = layers[layer].renderModeRank;
        nested.sortingOrder = canvas->sortingOrder;
        // May reallocate the vector, which is why layers are passed by index and not by reference.
        layers.push_back(std::move(nested));
        Walk(object, state, layers.size() - 1, layers, true);
        return;
    }
    for (CanvasGroup* g : parts.groups) {
        if (!g->isActiveAndEnabled()) continue;
        // Drops what was inherited so far, but not the clip. Under a parent alpha of 0.5, a group
        // of 0.5 gives 0.25, or 0.5 when it ignores its parents.
        if (g->ignoreParentGroups) {
            state.alpha = 1.f;
            state.blocksRaycasts = true;
        }
        state.alpha *= g->alpha;
        state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
    }
    const bool masking = parts.mask && parts.mask->isActiveAndEnabled();
    for (Graphic* g : parts.graphics) {
        if (!g->isActiveAndEnabled()) continue;
        UiElement e;
        e.graphic = g;
        e.clip = state.clip;
        e.clipped = state.clipped;
        e.alpha = state.alpha;
        e.blocksRaycasts = state.blocksRaycasts;
        e.draws = !masking || parts.mask->showMaskGraphic;
        layers[layer].elements.push_back(e);
    }
    // Done after the object's own graphics were added, so a mask clips its descendants and not
    // itself. Nested masks intersect, so a child can only narrow the clip.
    if ((masking || parts.rectMask) && parts.rect) {
        const Rect own = parts.rect->worldRect();
        state.clip = state.clipped ? state.clip.Intersect(own) : own;
        state.clipped = true;
    }
    Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i)
        Walk(t.GetChild(i)->gameObject(), state, layer, layers, false);
}

} // namespace

std::vector<UiLayer> CollectUi() {
    std::vector<UiLayer> layers;
    std::vector<Canvas*> roots;
    // Nested canvases are left out because Walk reaches them through their root; starting from
    // them too would list their graphics twice.
    for (Canvas* canvas : Canvas::ActiveCanvases())
        if (canvas->isActiveAndEnabled() && canvas->isRootCanvas()) roots.push_back(canvas);
    for (Canvas* canvas : roots) {
        UiLayer layer;
        layer.canvas = canvas;
        // Every mode other than ScreenSpaceCamera ranks as 1.
        layer.renderModeRank = canvas->renderMode == RenderMode::ScreenSpaceCamera ? 0 : 1;
        layer.sortingOrder = canvas->sortingOrder;
        layers.push_back(std::move(layer));
        Walk(canvas->gameObject(), WalkState{}, layers.size() - 1, layers, true);
    }
    // Rank outweighs sorting order: a nested canvas of order 5 inside a camera canvas still draws
    // under an overlay canvas of order 0.
    std::stable_sort(layers.begin(), layers.end(), [](const UiLayer& a, const UiLayer& b) {
        if (a.renderModeRank != b.renderModeRank) return a.renderModeRank < b.renderModeRank;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.canvas->GetInstanceID() < b.canvas->GetInstanceID();
    });
    return layers;
}

} // namespace engine
