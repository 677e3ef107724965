#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace engine {

class RectTransform;

enum class RenderMode {
    ScreenSpaceOverlay, // drawn over everything
    ScreenSpaceCamera   // drawn over the 3D scene but under every overlay canvas
};

/// The root of a user-interface tree, laid out over the whole screen. A root canvas sizes its
/// rectangle to the screen divided by its scale factor (from a CanvasScaler on the same object,
/// else 1) and places itself so that its world space is screen pixels. A canvas inside another
/// one is an ordinary rectangle unless `overrideSorting` gives it a drawing order of its own.
class Canvas final : public Behaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// Canvases draw in ascending order; the higher one is on top and gets pointer events first.
    int sortingOrder = 0;
    /// A nested canvas drawn in its own `sortingOrder` instead of its parent's.
    bool overrideSorting = false;

    /// No enabled canvas above this one.
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    /// Canvas units to pixels (the root canvas's).
    float scaleFactor() const;
    /// The order this canvas draws in: its own when root or overriding, else its parent's.
    int effectiveSortingOrder() const;
    RectTransform* rectTransform() const;

    /// Lays out every canvas now: screen size and scale, layout groups and size fitters, and every
    /// rectangle's Transform. The frame loop does this before pointer events and before drawing.
    static void ForceUpdateCanvases();
    /// Every enabled canvas on an active object, in the order they were enabled.
    static std::vector<Canvas*> ActiveCanvases();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Sizes and places a root canvas from the screen.
    void UpdateRoot();
    float scaleFactor_ = 1.f;
};

} // namespace engine
