/*
 * Holds what drawable interface elements share: a colour, a tint that can fade over time, and a
 * cached rectangle. CrossFadeColor puts the graphic on a static list, StepFades advances the tints
 * on that list and drops what has finished, and DrawColor combines colour, tint and group opacity
 * for drawing.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

std::vector<Ref<Graphic>>& Fading() {
    static std::vector<Ref<Graphic>> fading;
    return fading;
}

} // namespace

ENGINE_REGISTER_TYPE(Graphic, "Graphic") {
    type.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::Awake() {
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void Graphic::OnDisable() {
    // A fade in progress jumps to its end, as if it had run while the object was away.
    if (fading_) {
        tint_ = fadeTo_;
        fading_ = false;
    }
}

RectTransform* Graphic::rectTransform() const {
    // The cached reference is looked up again once it no longer leads to a component.
    if (RectTransform* cached = rect_.get()) return cached;
    RectTransform* found = GetComponent<RectTransform>();
    rect_ = found;
    return found;
}

Canvas* Graphic::canvas() const {
    return GetComponentInParent<Canvas>();
}

void Graphic::CrossFadeColor(const Color& target, float seconds, bool ignoreTimeScale) {
    if (seconds <= 0.f || !isActiveAndEnabled()) {
        tint_ = target;
        fading_ = false;
        return;
    }
    // Starts from the tint of this moment, so a new target in the middle of a fade causes no jump.
    fadeFrom_ = tint_;
    fadeTo_ = target;
    fadeSeconds_ = seconds;
    fadeElapsed_ = 0.f;
    fadeUnscaled_ = ignoreTimeScale;
    if (!fading_) Fading().push_back(this);
    fading_ = true;
}

Color Graphic::DrawColor(float groupAlpha) const {
    Color c = color * tint_;
    c.a *= groupAlpha;
    return c;
}

// The whole rectangle counts, whatever the graphic draws inside it.
bool Graphic::RaycastHit(Vector2 screenPoint) const {
    const RectTransform* rect = rectTransform();
    return rect && rect->rect().Contains(rect->WorldToLocal(screenPoint));
}

void Graphic::StepFades(float unscaledSeconds, float scaledSeconds) {
    auto& fading = Fading();
    std::erase_if(fading, [&](const Ref<Graphic>& ref) {
        Graphic* g = ref.get();
        if (!g || !g->fading_) return true;
        g->fadeElapsed_ += g->fadeUnscaled_ ? unscaledSeconds : scaledSeconds;
        // fadeSeconds_ is above zero here, because CrossFadeColor applies shorter fades at once.
        // Halfway from 1 to 0.5 the tint is 0.75.
        const float t = std::clamp(g->fadeElapsed_ / g->fadeSeconds_, 0.f, 1.f);
        g->tint_ = g->fadeFrom_ + (g->fadeTo_ - g->fadeFrom_) * t;
        if (t >= 1.f) g->fading_ = false;
        return !g->fading_;
    });
}

} // namespace engine
