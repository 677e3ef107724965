#pragma once

#include <vector>

namespace engine {

class GameObject;
class ILayoutElement;
class RectTransform;

/// The layout pass over one tree: sizes children first and places parents first, widths before
/// heights, so wrapped text knows its width before it reports its height.
class LayoutRebuilder {
public:
    static void Rebuild(RectTransform& root);
    /// During a pass: the live layout elements of `object` (found once for the pass); null outside
    /// a pass or for objects the pass does not cover.
    static const std::vector<ILayoutElement*>* ElementsOf(const GameObject& object);
};

} // namespace engine
