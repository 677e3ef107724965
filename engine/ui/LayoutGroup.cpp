/*
 * Sizes and places the children of row, column and grid layout groups.
 * CalculateLayoutInputHorizontal collects the participating children and works out the group's
 * width needs; the later passes reuse that list. The vertical input pass does the same for height,
 * and the two SetLayout passes read the group's actual size and place each child on one axis. An
 * axis therefore needs its totals before its children are placed, and a flexible grid needs its
 * final width before its vertical passes.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/FieldJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

template <> struct engine::FieldTraits<engine::RectOffset> {
    static std::string KindName() { return "padding {left, right, top, bottom}"; }
    static void Copy(const RectOffset& s, RectOffset& d, const CloneMap&) { d = s; }
    static void Read(const nlohmann::json& v, RectOffset& d, FieldReader& r) {
        if (!v.is_object()) {
            r.Error("expected {\"left\": .., \"right\": .., \"top\": .., \"bottom\": ..}, found " +
                    detail::Describe(v));
            return;
        }
        // Sides missing from the object keep their current value: {"left": 4} changes only the
        // left. An unknown key is reported and the rest are still read.
        for (const auto& [key, value] : v.items()) {
            int* target = key == "left"     ? &d.left
                          : key == "right"  ? &d.right
                          : key == "top"    ? &d.top
                          : key == "bottom" ? &d.bottom
                                            : nullptr;
            r.Push(key);
            if (!target)
                r.Error("unknown side (expected left, right, top or bottom)");
            else
                FieldTraits<int>::Read(value, *target, r);
            r.Pop();
        }
    }
    static nlohmann::json Write(const RectOffset& s, FieldWriter&) {
        return {{"left", s.left}, {"right", s.right}, {"top", s.top}, {"bottom", s.bottom}};
    }
    static const FieldCodec& Codec() { return detail::CodecOf<RectOffset>(); }
};

ENGINE_ENUM_NAMES(engine::GridLayoutGroup::Constraint,
                  {engine::GridLayoutGroup::Constraint::Flexible, "Flexible"},
                  {engine::GridLayoutGroup::Constraint::FixedColumnCount, "FixedColumnCount"},
                  {engine::GridLayoutGroup::Constraint::FixedRowCount, "FixedRowCount"});

namespace engine {

ENGINE_REGISTER_TYPE(LayoutGroup, "LayoutGroup") {
    type.Field("padding", &LayoutGroup::padding).Field("childAlignment", &LayoutGroup::childAlignment);
}

ENGINE_REGISTER_TYPE(HorizontalOrVerticalLayoutGroup, "HorizontalOrVerticalLayoutGroup") {
    type.Base<LayoutGroup>()
        .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
}

ENGINE_REGISTER_TYPE(HorizontalLayoutGroup, "HorizontalLayoutGroup") {
    type.Base<HorizontalOrVerticalLayoutGroup>();
}

ENGINE_REGISTER_TYPE(VerticalLayoutGroup, "VerticalLayoutGroup") {
    type.Base<HorizontalOrVerticalLayoutGroup>();
}

ENGINE_REGISTER_TYPE(GridLayoutGroup, "GridLayoutGroup") {
    type.Base<LayoutGroup>()
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
}

namespace {

// Share of the spare space that goes before the content: 0, 0.5 or 1 for start, middle and end.
// The vertical fraction is flipped because positions run down from the top edge.
float AlignmentOnAxis(TextAnchor a, int axis) {
    return axis == 0 ? HorizontalFraction(a) : 1.f - VerticalFraction(a); // vertical: 0 is the top
}

float PaddingOf(const RectOffset& p, int axis) {
    return static_cast<float>(axis == 0 ? p.horizontal() : p.vertical());
}

} // namespace

// ---- LayoutGroup ------------------------------------------------------------------------------

void LayoutGroup::CalculateLayoutInputHorizontal() {
    children_.clear();
    Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) {
        GameObject& child = t.GetChild(i)->gameObject();
        // Children skipped here take up no space and are not moved by the later passes.
        if (!child.activeInHierarchy() || child.destroying()) continue;
        RectTransform* rect = child.GetComponent<RectTransform>();
        if (rect && !LayoutUtility::IgnoresLayout(*rect)) children_.push_back(rect);
    }
}

void LayoutGroup::SetTotals(int axis, float min, float preferred, float flexible) {
    total_[axis][0] = min;
    total_[axis][1] = preferred;
    total_[axis][2] = flexible;
}

float LayoutGroup::SizeOfSelf(int axis) const {
    const RectTransform* rect = GetComponent<RectTransform>();
    return rect ? rect->size()[axis] : 0.f;
}

// requiredSpace excludes padding. With a width of 200, padding of 10 on each side and 100
// required, 80 is spare, so centred content starts at 10 + 40 = 50. When the content is too big,
// the surplus is negative and centred content overflows both ends equally.
float LayoutGroup::StartOffset(int axis, float requiredSpace) const {
    const float available = SizeOfSelf(axis) - PaddingOf(padding, axis);
    const float surplus = available - requiredSpace;
    return static_cast<float>(axis == 0 ? padding.left : padding.top) +
           surplus * AlignmentOnAxis(childAlignment, axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos,
                                        size);
}

// ---- HorizontalOrVerticalLayoutGroup ----------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform& child, int axis, bool control, bool expand,
                                                 float& min, float& preferred, float& flexible) const {
    // An uncontrolled child counts with its current size, which the group reads but does not
    // change.
    if (!control) {
        min = preferred = child.size()[axis];
        flexible = 0.f;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Applies to uncontrolled children too: their slot grows, and they are aligned inside it at
    // their own size.
    if (expand) flexible = std::max(flexible, 1.f);
}

// Sums the children's sizes on the group's own axis and takes the largest on the other. With 10 of
// padding, spacing 4 and preferred sizes 30 and 50, the sum is 10 + 34 + 54 - 4 = 94 and the
// largest gives 60.
void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool vertical) {
    const float pad = PaddingOf(padding, axis);
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // True for the heights of a row and the widths of a column.
    const bool across = vertical != (axis == 1);
    float totalMin = pad, totalPreferred = pad, totalFlexible = 0.f;
    auto& children = rectChildren();
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        ChildSizes(*child, axis, control, expand, min, preferred, flexible);
        if (across) {
            totalMin = std::max(min + pad, totalMin);
            totalPreferred = std::max(preferred + pad, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    if (!across && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    SetTotals(axis, totalMin, std::max(totalMin, totalPreferred), totalFlexible);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool vertical) {
    const float size = SizeOfSelf(axis);
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignment = AlignmentOnAxis(childAlignment, axis);
    const bool across = vertical != (axis == 1);
    auto& children = rectChildren();
    if (across) {
        const float inner = size - PaddingOf(padding, axis);
        for (RectTransform* child : children) {
            float min, preferred, flexible;
            ChildSizes(*child, axis, control, expand, min, preferred, flexible);
            // A flexible child fills the inner size, others stop at their preferred size, and none
            // goes below its minimum. With inner 100, min 20 and preferred 60 the result is 60, or
            // 100 if flexible; with inner 10 it is 20.
            const float required = std::clamp(inner, min, std::max(min, flexible > 0.f ? size : preferred));
            const float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                const float own = child->size()[axis];
                SetChildAlongAxis(*child, axis, start + (required - own) * alignment, own);
            }
        }
        return;
    }
    const float totalMin = axis == 0 ? layoutMinWidth() : layoutMinHeight();
    const float totalPreferred = axis == 0 ? layoutPreferredWidth() : layoutPreferredHeight();
    const float totalFlexible = axis == 0 ? layoutFlexibleWidth() : layoutFlexibleHeight();
    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float flexibleShare = 0.f;
    // totalPreferred already includes padding, so it is compared with the full size.
    const float surplus = size - totalPreferred;
    if (surplus > 0.f) {
        // With nothing flexible, the children move as a block by the alignment. Otherwise the
        // surplus is shared by weight: 60 spare with weights 1 and 2 gives a share of 20, so 20
        // and 40 extra.
        if (totalFlexible == 0.f)
            pos = StartOffset(axis, totalPreferred - PaddingOf(padding, axis));
        else
            flexibleShare = surplus / totalFlexible;
    }
    float minToPreferred = 0.f;
    // Below the preferred total, every child shrinks by the same fraction of its own range: totals
    // of 100 and 200 in a size of 150 give 0.5, so a child with min 20 and preferred 60 gets 40.
    // Below the minimum total the fraction stays 0 and the children run past the end.
    if (totalMin != totalPreferred)
        minToPreferred = std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.f, 1.f);
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        ChildSizes(*child, axis, control, expand, min, preferred, flexible);
        const float childSize = min + (preferred - min) * minToPreferred + flexible * flexibleShare;
        if (control) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            const float own = child->size()[axis];
            SetChildAlongAxis(*child, axis, pos + (childSize - own) * alignment, own);
        }
        // Advances by the slot rather than the child's own size, so an uncontrolled child larger
        // or smaller than its slot does not shift the next ones.
        pos += childSize + spacing;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // Must come first: CalcAlongAxis here and in the vertical pass works on the list this call
    // collects.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, false);
}
void HorizontalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, false);
}
void HorizontalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, true);
}
void VerticalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, true);
}
void VerticalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, true);
}

// ---- GridLayoutGroup --------------------------------------------------------------------------

void GridLayoutGroup::GridSize(int& columns, int& rows) const {
    const int n = static_cast<int>(const_cast<GridLayoutGroup*>(this)->rectChildren().size());
    const int count = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        columns = count;
        // Rounds up, so a part-filled row counts: 7 children in 3 columns need 3 rows.
        rows = (n + count - 1) / count;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = count;
        columns = (n + count - 1) / count;
    } else {
        const float width = SizeOfSelf(0) - static_cast<float>(padding.horizontal());
        // A row of k cells has k - 1 gaps, so one spacing is added before dividing: 320 wide with
        // cells of 100 and spacing 10 gives 330 / 110 = 3. The 0.001 keeps rounding error from
        // costing an exact fit its last column.
        columns = std::max(
            1, static_cast<int>(std::floor((width + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
        rows = (n + columns - 1) / columns;
    }
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int n = static_cast<int>(rectChildren().size());
    const int count = std::max(1, constraintCount);
    int minColumns = 1, preferredColumns = 1;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = count;
    } else if (constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = (n + count - 1) / count;
    } else {
        // Asks for a roughly square grid: 10 children prefer 4 columns, while the minimum stays at
        // 1.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    const float pad = static_cast<float>(padding.horizontal());
    SetTotals(0, pad + (cellSize.x + spacing.x) * static_cast<float>(minColumns) - spacing.x,
              pad + (cellSize.x + spacing.x) * static_cast<float>(preferredColumns) - spacing.x, -1.f);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int columns = 1, rows = 0;
    GridSize(columns, rows);
    // Fixed cells leave no range, so minimum and preferred are equal: 3 rows of 50 with spacing 10
    // and padding 20 need 20 + 180 - 10 = 190.
    const float space = static_cast<float>(padding.vertical()) +
                        (cellSize.y + spacing.y) * static_cast<float>(rows) - spacing.y;
    SetTotals(1, space, space, -1.f);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    SetCells(0);
}

void GridLayoutGroup::SetLayoutVertical() {
    SetCells(1);
}

void GridLayoutGroup::SetCells(int axis) {
    auto& children = rectChildren();
    const int n = static_cast<int>(children.size());
    // std::clamp below needs an upper bound of at least 1.
    if (n == 0) return;
    int columns = 1, rows = 1;
    GridSize(columns, rows);
    // Limits the block to the cells in use, so 2 children in a 5-column grid are aligned as 2
    // columns. Rows are counted again because cells fill row by row: a fixed 3 rows with 4
    // children gives 2 columns, which fill only 2 rows.
    columns = std::clamp(columns, 1, n);
    rows = std::max(1, (n + columns - 1) / columns);
    const float required =
        axis == 0 ? static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * spacing.x
                  : static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
    const float start = StartOffset(axis, required);
    for (int i = 0; i < n; ++i) {
        const int cell = axis == 0 ? i % columns : i / columns;
        const float step = axis == 0 ? cellSize.x + spacing.x : cellSize.y + spacing.y;
        SetChildAlongAxis(*children[static_cast<std::size_t>(i)], axis,
                          start + step * static_cast<float>(cell), cellSize[axis]);
    }
}

} // namespace engine
