/*
 * Resizes an object's own rectangle to the minimum or preferred size that LayoutUtility reports.
 * The two layout callbacks share Fit, one per axis, so width and height can follow different
 * modes.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

ENGINE_ENUM_NAMES(engine::ContentSizeFitter::FitMode,
                  {engine::ContentSizeFitter::FitMode::Unconstrained, "Unconstrained"},
                  {engine::ContentSizeFitter::FitMode::MinSize, "MinSize"},
                  {engine::ContentSizeFitter::FitMode::PreferredSize, "PreferredSize"});

namespace engine {

ENGINE_REGISTER_TYPE(ContentSizeFitter, "ContentSizeFitter") {
    type.Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit);
}

void ContentSizeFitter::SetLayoutHorizontal() {
    Fit(0, horizontalFit);
}

void ContentSizeFitter::SetLayoutVertical() {
    Fit(1, verticalFit);
}

// Axis 0 is the width and 1 the height. An unconstrained axis is left as it is, so its size can
// still be set elsewhere; with only verticalFit set to PreferredSize, the height changes and the
// width stays.
void ContentSizeFitter::Fit(int axis, FitMode mode) {
    RectTransform* rect = GetComponent<RectTransform>();
    if (!rect || mode == FitMode::Unconstrained) return;
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis)
                                                : LayoutUtility::GetPreferredSize(*rect, axis);
    rect->SetSizeWithCurrentAnchors(
        axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

} // namespace engine
