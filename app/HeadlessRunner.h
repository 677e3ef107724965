#pragma once

#include "app/RunOptions.h"

namespace floatfall {

/// Runs the frame loop at a fixed frame time with no window and no sound; returns the exit code.
int RunHeadless(const RunOptions& options);

} // namespace floatfall
