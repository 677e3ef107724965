#include "engine/render/RasteriserThreads.h"

#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace engine {

namespace {

constexpr const char* Variable = "LP_NUM_THREADS";

/// The cores the scheduler lets this process use (taskset, a container's share), at least one.
int UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return std::max(1, CPU_COUNT(&set));
}

} // namespace

int RasteriserThreads::ForCores(int cores) {
    return std::clamp(cores * PerCore, PerCore, Most);
}

int RasteriserThreads::Choose() {
    if (std::getenv(Variable)) return 0;
    const int threads = ForCores(UsableCores());
    setenv(Variable, std::to_string(threads).c_str(), 0);
    return threads;
}

} // namespace engine
