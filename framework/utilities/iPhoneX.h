#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace tarvix::common {

/// Bars shown over a notched phone's top and bottom margins; on any other device (every device of
/// this build) the object hides itself as soon as it is enabled.
class iPhoneX : public engine::Behaviour {
public:
    engine::Ref<engine::Image> top;
    engine::Ref<engine::Image> bottom;

    void OnEnable() override;
};

} // namespace tarvix::common
