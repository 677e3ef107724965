#pragma once

#include "engine/core/Component.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

/// Overrides the sizes an object reports to layout groups (values below 0 are left to the
/// object's other elements), or takes it out of the layout altogether.
class LayoutElement final : public Behaviour, public ILayoutElement, public ILayoutIgnorer {
public:
    bool ignoreLayout = false;
    float minWidth = -1.f;
    float minHeight = -1.f;
    float preferredWidth = -1.f;
    float preferredHeight = -1.f;
    float flexibleWidth = -1.f;
    float flexibleHeight = -1.f;
    int layoutPriority = 1;

    bool ignoresLayout() const override { return ignoreLayout; }
    float layoutMinWidth() const override { return minWidth; }
    float layoutPreferredWidth() const override { return preferredWidth; }
    float layoutFlexibleWidth() const override { return flexibleWidth; }
    float layoutMinHeight() const override { return minHeight; }
    float layoutPreferredHeight() const override { return preferredHeight; }
    float layoutFlexibleHeight() const override { return flexibleHeight; }
    int layoutPriorityValue() const override { return layoutPriority; }
};

} // namespace engine
