/*
 * Registers the abstract page type that Tab names as its base.
 */
#include "framework/widgets/TabMonoView.h"

#include "engine/core/Reflection.h"

namespace tarvix::common {

ENGINE_REGISTER_TYPE(TabMonoView, "TabMonoView") {}

} // namespace tarvix::common
