#pragma once

#include "engine/core/Component.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/Rect.h"

#include <vector>

namespace engine {

class RectTransform;

/// Base of the layout groups: places the active children of its object (those that do not ignore
/// layout) inside its rectangle minus `padding`, and reports the size they need.
class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutController {
public:
    RectOffset padding;
    /// Where the children sit when they take less room than the rectangle offers.
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    float layoutMinWidth() const override { return total_[0][0]; }
    float layoutPreferredWidth() const override { return total_[0][1]; }
    float layoutFlexibleWidth() const override { return total_[0][2]; }
    float layoutMinHeight() const override { return total_[1][0]; }
    float layoutPreferredHeight() const override { return total_[1][1]; }
    float layoutFlexibleHeight() const override { return total_[1][2]; }

    void CalculateLayoutInputHorizontal() override;

protected:
    std::vector<RectTransform*>& rectChildren() { return children_; }
    void SetTotals(int axis, float min, float preferred, float flexible);
    /// Offset of content of `requiredSpace` along `axis`, by the child alignment.
    float StartOffset(int axis, float requiredSpace) const;
    /// Places a child along one axis: `pos` from the rectangle's left or top edge, with `size`.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    float SizeOfSelf(int axis) const;

private:
    std::vector<RectTransform*> children_;
    float total_[2][3] = {{0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}};
};

/// Children in one row (horizontal) or one column (vertical), in sibling order.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.f;
    /// The group sets the children's sizes (from their layout elements) instead of only placing them.
    bool childControlWidth = false;
    bool childControlHeight = false;
    /// Spare room is handed to the children (their size when controlled, their spacing otherwise).
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

protected:
    void CalcAlongAxis(int axis, bool vertical);
    void SetChildrenAlongAxis(int axis, bool vertical);

private:
    void ChildSizes(RectTransform& child, int axis, bool control, bool expand, float& min, float& preferred,
                    float& flexible) const;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

/// Children in a grid of equal cells, filled row by row from the upper left.
class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100.f, 100.f};
    Vector2 spacing{0.f, 0.f};
    /// Flexible fits as many columns as the width allows.
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    /// Columns and rows used for the current children and rectangle.
    void GridSize(int& columns, int& rows) const;

private:
    void SetCells(int axis);
};

} // namespace engine
