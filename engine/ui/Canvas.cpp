/*
 * Tracks enabled canvases and fits each root canvas to the screen before its layout is rebuilt.
 * OnEnable and OnDisable maintain a shared list, which ActiveCanvases copies out and
 * ForceUpdateCanvases walks. Whether a canvas is a root is worked out from its enabled ancestors
 * at each call, so toggling or reparenting a canvas changes the answer without any bookkeeping.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

ENGINE_ENUM_NAMES(engine::RenderMode, {engine::RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
                  {engine::RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"});

namespace engine {

ENGINE_REGISTER_TYPE(Canvas, "Canvas") {
    type.Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting);
}

namespace {

std::vector<Ref<Canvas>>& Live() {
    static std::vector<Ref<Canvas>> live;
    return live;
}

} // namespace

void Canvas::OnEnable() {
    Live().push_back(this);
}

void Canvas::OnDisable() {
    std::erase_if(Live(), [this](const Ref<Canvas>& r) { return !r || r.get() == this; });
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
    auto& live = Live();
    std::erase_if(live, [](const Ref<Canvas>& r) { return !r; });
    std::vector<Canvas*> out;
    out.reserve(live.size());
    for (const Ref<Canvas>& r : live)
        if (r->isActiveAndEnabled()) out.push_back(r.get());
    return out;
}

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
    if (isRootCanvas()) UpdateRoot();
}

RectTransform* Canvas::rectTransform() const {
    return GetComponent<RectTransform>();
}

// Only ancestors are checked; this canvas's own enabled state plays no part.
bool Canvas::isRootCanvas() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    // The walk goes on after a match, so the topmost enabled canvas wins, not the nearest.
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->isActiveAndEnabled()) root = c;
    return root;
}

// Nested canvases read the root's value because UpdateRoot refreshes scaleFactor_ on roots only.
float Canvas::scaleFactor() const {
    return const_cast<Canvas*>(this)->rootCanvas()->scaleFactor_;
}

// Stops at the nearest enabled canvas and recurses from there. Under a root of order 5, a canvas
// overriding with 20 gives 20 to a plain canvas nested inside it.
int Canvas::effectiveSortingOrder() const {
    if (overrideSorting || isRootCanvas()) return sortingOrder;
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->isActiveAndEnabled())
            return c->effectiveSortingOrder();
    return sortingOrder;
}

void Canvas::UpdateRoot() {
    RectTransform* rect = rectTransform();
    if (!rect) return;
    const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    scaleFactor_ = scaler && scaler->isActiveAndEnabled() ? scaler->ComputeScaleFactor(screen) : 1.f;
    if (scaleFactor_ <= 0.f) scaleFactor_ = 1.f;
    rect->drivenByCanvas_ = true;
    rect->anchorMin = rect->anchorMax = rect->pivot = Vector2(0.5f);
    rect->anchoredPosition = Vector2(0.f);
    // On a 540x960 screen at scale 0.5 the rectangle is 1080x1920 units. With the pivot centred
    // and the position at (270, 480), its lower left corner lands on pixel (0, 0).
    rect->sizeDelta = screen / scaleFactor_;
    Transform& t = transform();
    t.SetRotation(QuaternionIdentity);
    t.SetPosition(Vector3(screen * 0.5f, 0.f));
    // Dividing by the parent's scale cancels it: under a parent scaled by 2, a factor of 0.5
    // becomes a local scale of 0.25. Zero components count as 1 to avoid dividing by zero.
    Vector3 parentScale = t.parent() ? t.parent()->lossyScale() : Vector3(1.f);
    for (int i = 0; i < 3; ++i)
        if (parentScale[i] == 0.f) parentScale[i] = 1.f;
    t.SetLocalScale(Vector3(scaleFactor_) / parentScale);
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* canvas : ActiveCanvases()) {
        // The list is a copy taken before the loop, so a canvas may have been disabled while an
        // earlier one was rebuilt.
        if (!canvas->isActiveAndEnabled()) continue;
        if (!canvas->isRootCanvas()) {
            // Clears the mark that UpdateRoot left if this canvas used to be a root.
            if (RectTransform* rect = canvas->rectTransform()) rect->drivenByCanvas_ = false;
            continue;
        }
        canvas->UpdateRoot();
        if (RectTransform* rect = canvas->rectTransform()) LayoutRebuilder::Rebuild(*rect);
    }
}

} // namespace engine
