#pragma once

namespace engine {

class RectTransform;

/// The layout pass over one tree: sizes children first and places parents first, widths before
/// heights, so wrapped text knows its width before it reports its height.
class LayoutRebuilder {
public:
    static void Rebuild(RectTransform& root);
};

} // namespace engine
