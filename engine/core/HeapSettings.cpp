/*
 * Sets two glibc malloc thresholds to one fixed value, and does nothing elsewhere.
 */
#include "engine/core/HeapSettings.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void KeepHeapLean() {
#if defined(__GLIBC__)
    constexpr int Threshold = 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, Threshold);
    mallopt(M_TRIM_THRESHOLD, Threshold);
#endif
}

} // namespace engine
