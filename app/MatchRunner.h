#pragma once

#include "app/RunOptions.h"

#include <iosfwd>

namespace floatfall {

/// Plays `options.matches` matches headless through the real scenes with the autopilot at the
/// controls, one after the other, each in a freshly loaded match scene. Writes one line per match
/// and a summary line to `out`, and a progress line to stderr when it is a terminal. Returns 0, or
/// 1 when the content has no match scene, a match does not end, or any error was logged.
int RunMatches(const RunOptions& options, std::ostream& out);

} // namespace floatfall
