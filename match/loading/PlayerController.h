#pragma once

#include "framework/manager/Manager.h"

namespace floatfall {

/// A manager of the match scene that takes part in every phase and does nothing in any (the
/// base's phases are all empty).
class PlayerController : public tarvix::common::Manager {};

} // namespace floatfall
