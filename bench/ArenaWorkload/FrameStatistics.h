#pragma once

#include <vector>

namespace arena {

/// Wall time of a run of frames, in the units the report prints.
struct FrameStatistics {
    double totalSeconds = 0.0;
    double meanMs = 0.0;
    double p99Ms = 0.0; ///< nearest rank: no more than 1% of the frames took longer
};

FrameStatistics Summarise(const std::vector<double>& frameSeconds);
/// The middle value (the mean of the two middle ones for an even count); 0 for none.
double Median(std::vector<double> values);

} // namespace arena
