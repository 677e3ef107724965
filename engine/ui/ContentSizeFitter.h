#pragma once

#include "engine/core/Component.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

/// Sizes its own rectangle to what its layout elements ask for (a list's content grows with its
/// rows; a label's box grows with its text).
class ContentSizeFitter final : public Behaviour, public ILayoutSelfController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    void Fit(int axis, FitMode mode);
};

} // namespace engine
