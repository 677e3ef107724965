#pragma once

namespace engine {

class RectTransform;

/// What the layout elements of an object say about its size (0 when none has an opinion).
/// `axis` 0 is horizontal, 1 vertical.
class LayoutUtility {
public:
    static float GetMinSize(const RectTransform& rect, int axis);
    /// Never below the minimum size.
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    /// True when a layout element asks layout groups to skip the object.
    static bool IgnoresLayout(const RectTransform& rect);
};

} // namespace engine
