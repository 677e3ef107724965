#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class RectTransform;
class UiDrawList;

/// What a graphic needs to know to draw itself this frame.
struct GraphicContext {
    /// Local rectangle space to screen pixels (origin bottom left, y up).
    Matrix4 localToScreen{1.f};
    /// Opacity from the canvas groups above it.
    float alpha = 1.f;
    /// Pixels per local unit (for picking the crispest glyph size).
    float pixelScale = 1.f;
    /// Screen rectangle to clip to (masks above); null when unclipped.
    const Rect* clip = nullptr;
};

/// Something on a canvas that draws and can be hit by the pointer: images and labels.
class Graphic : public Behaviour {
public:
    Color color{1.f, 1.f, 1.f, 1.f};
    /// The pointer can hit it (and so the widgets of its object and its parents).
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    /// The nearest canvas above (or on) its object.
    Canvas* canvas() const;

    /// Blends the tint that multiplies `color` to `target` over `seconds` (button transitions).
    void CrossFadeColor(const Color& target, float seconds, bool ignoreTimeScale = true);
    /// The tint now.
    const Color& tint() const { return tint_; }
    /// `color` × tint × canvas-group alpha.
    Color DrawColor(float groupAlpha) const;

    /// Adds this graphic's triangles to `list`.
    virtual void Populate(UiDrawList& list, const GraphicContext& context) = 0;
    /// True when the screen point (pixels) lies on the graphic.
    virtual bool RaycastHit(Vector2 screenPoint) const;

    void Awake() override;
    void OnDisable() override;

    /// Advances every running tint fade (the UI's frame step).
    static void StepFades(float unscaledSeconds, float scaledSeconds);

private:
    mutable Ref<RectTransform> rect_;
    Color tint_{1.f};
    Color fadeFrom_{1.f};
    Color fadeTo_{1.f};
    float fadeSeconds_ = 0.f;
    float fadeElapsed_ = 0.f;
    bool fadeUnscaled_ = true;
    bool fading_ = false;
};

} // namespace engine
