#pragma once

#include "engine/core/Component.h"

namespace tarvix::common {

/// The page of a tab, and the base of the tab header itself.
class TabMonoView : public engine::Behaviour {
public:
    virtual void Show() = 0;
    virtual void Dismiss() = 0;
    virtual void OnHide() = 0;
};

} // namespace tarvix::common
