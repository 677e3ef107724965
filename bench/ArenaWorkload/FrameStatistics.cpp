/*
 * Condenses lists of timings into summary figures, giving zeros for an empty list and sorting
 * copies so that the caller's order is kept.
 */
#include "bench/ArenaWorkload/FrameStatistics.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace arena {

FrameStatistics Summarise(const std::vector<double>& frameSeconds) {
    FrameStatistics out;
    if (frameSeconds.empty()) return out;
    const double count = static_cast<double>(frameSeconds.size());
    out.totalSeconds = std::accumulate(frameSeconds.begin(), frameSeconds.end(), 0.0);
    out.meanMs = out.totalSeconds / count * 1000.0;
    std::vector<double> sorted = frameSeconds;
    std::sort(sorted.begin(), sorted.end());
    // The rank counts from 1: for 250 frames 247.5 rounds up to 248, so index 247 is read and two
    // frames lie above it.
    const auto rank = static_cast<std::size_t>(std::ceil(0.99 * count));
    out.p99Ms = sorted[std::max<std::size_t>(rank, 1) - 1] * 1000.0;
    return out;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

} // namespace arena
