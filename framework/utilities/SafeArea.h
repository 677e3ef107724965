#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <optional>

namespace tarvix::common {

/// Keeps a full-screen rectangle clear of a notched phone's top and bottom margins. On other
/// devices (every device of this build, see Device::iPhoneX) it leaves the layout unchanged.
class SafeArea : public engine::Behaviour {
public:
    /// Canvas units kept free at the top and at the bottom.
    float top = 0.f;
    float bottom = 0.f;

    /// On a notched device: the rectangle as first seen, shrunk by the margins.
    void OnEnable() override;

private:
    // The rectangle's edges as first seen, so that enabling again does not shrink it twice.
    std::optional<engine::Vector2> initialOffsetMin_;
    std::optional<engine::Vector2> initialOffsetMax_;
};

} // namespace tarvix::common
