#pragma once

namespace engine {

/// A component that tells layout groups and size fitters how big its object wants to be. A value
/// below 0 means "no opinion" (the next element of lower priority decides).
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    /// Called children first, before any width is set.
    virtual void CalculateLayoutInputHorizontal() {}
    /// Called children first, after every width is set (text wraps at its final width).
    virtual void CalculateLayoutInputVertical() {}
    virtual float layoutMinWidth() const { return -1.f; }
    virtual float layoutPreferredWidth() const { return -1.f; }
    virtual float layoutFlexibleWidth() const { return -1.f; }
    virtual float layoutMinHeight() const { return -1.f; }
    virtual float layoutPreferredHeight() const { return -1.f; }
    virtual float layoutFlexibleHeight() const { return -1.f; }
    virtual int layoutPriorityValue() const { return 0; }
};

/// A component that sets rectangles (its children's, or its own) during the layout pass.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

/// A controller of its own rectangle (size fitters): runs before the other controllers on its object.
class ILayoutSelfController : public ILayoutController {};

/// An object that layout groups leave alone.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool ignoresLayout() const = 0;
};

} // namespace engine
