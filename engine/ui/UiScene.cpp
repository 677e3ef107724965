#include "engine/ui/UiScene.h"

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

namespace {

struct WalkState {
    float alpha = 1.f;
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clip;
};

void Walk(GameObject& object, WalkState state, std::size_t layer, std::vector<UiLayer>& layers,
          bool isLayerRoot) {
    if (!object.activeInHierarchy()) return;
    Canvas* canvas = object.GetComponent<Canvas>();
    if (!isLayerRoot && canvas && canvas->isActiveAndEnabled() && canvas->overrideSorting) {
        UiLayer nested;
        nested.canvas = canvas;
        nested.renderModeRank = layers[layer].renderModeRank;
        nested.sortingOrder = canvas->sortingOrder;
        layers.push_back(std::move(nested));
        Walk(object, state, layers.size() - 1, layers, true);
        return;
    }
    // Canvas groups on this object.
    std::vector<CanvasGroup*> groups;
    object.GetComponents(groups);
    for (CanvasGroup* g : groups) {
        if (!g->isActiveAndEnabled()) continue;
        if (g->ignoreParentGroups) {
            state.alpha = 1.f;
            state.blocksRaycasts = true;
        }
        state.alpha *= g->alpha;
        state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
    }
    Mask* mask = object.GetComponent<Mask>();
    const bool masking = mask && mask->isActiveAndEnabled();
    std::vector<Graphic*> graphics;
    object.GetComponents(graphics);
    for (Graphic* g : graphics) {
        if (!g->isActiveAndEnabled()) continue;
        UiElement e;
        e.graphic = g;
        e.clip = state.clip;
        e.clipped = state.clipped;
        e.alpha = state.alpha;
        e.blocksRaycasts = state.blocksRaycasts;
        e.draws = !masking || mask->showMaskGraphic;
        layers[layer].elements.push_back(e);
    }
    RectMask2D* rectMask = object.GetComponent<RectMask2D>();
    if (masking || (rectMask && rectMask->isActiveAndEnabled())) {
        if (RectTransform* rect = object.GetComponent<RectTransform>()) {
            const Rect own = rect->worldRect();
            state.clip = state.clipped ? state.clip.Intersect(own) : own;
            state.clipped = true;
        }
    }
    Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i)
        Walk(t.GetChild(i)->gameObject(), state, layer, layers, false);
}

} // namespace

std::vector<UiLayer> CollectUi() {
    std::vector<UiLayer> layers;
    std::vector<Canvas*> roots;
    for (Canvas* canvas : FindObjectsOfType<Canvas>())
        if (canvas->isActiveAndEnabled() && canvas->isRootCanvas()) roots.push_back(canvas);
    for (Canvas* canvas : roots) {
        UiLayer layer;
        layer.canvas = canvas;
        layer.renderModeRank = canvas->renderMode == RenderMode::ScreenSpaceCamera ? 0 : 1;
        layer.sortingOrder = canvas->sortingOrder;
        layers.push_back(std::move(layer));
        Walk(canvas->gameObject(), WalkState{}, layers.size() - 1, layers, true);
    }
    std::stable_sort(layers.begin(), layers.end(), [](const UiLayer& a, const UiLayer& b) {
        if (a.renderModeRank != b.renderModeRank) return a.renderModeRank < b.renderModeRank;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.canvas->GetInstanceID() < b.canvas->GetInstanceID();
    });
    return layers;
}

} // namespace engine
