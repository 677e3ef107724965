#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

#include <vector>

namespace engine {

class Canvas;
class GameObject;
class Graphic;

/// One graphic as the frame sees it: what clips it, how opaque its groups make it, whether
/// the pointer can reach it.
struct UiElement {
    Graphic* graphic = nullptr;
    Rect clip;
    bool clipped = false;
    float alpha = 1.f;
    bool blocksRaycasts = true;
    bool draws = true; // false for the graphic of a mask that hides itself
};

/// The graphics of one canvas (or of a nested canvas with its own sorting), back to front.
struct UiLayer {
    Canvas* canvas = nullptr;
    int renderModeRank = 0; // camera canvases draw under overlay canvases
    int sortingOrder = 0;
    std::vector<UiElement> elements;
};

/// Every active canvas of the loaded scenes, walked into layers in drawing order (back to front):
/// camera canvases, then overlay canvases, each by sorting order, then by when they were made,
/// and within a canvas in hierarchy order, parents before children.
std::vector<UiLayer> CollectUi();

/// Whether a point (pixels) lies inside an element's clip.
inline bool InsideClip(const UiElement& e, Vector2 p) {
    return !e.clipped || e.clip.Contains(p);
}

} // namespace engine
