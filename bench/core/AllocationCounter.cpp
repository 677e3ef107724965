/*
 * Replaces the global operator new and delete with malloc and free, counting each new in an
 * atomic.
 */
#include "bench/core/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace allocation_counter {
std::atomic<std::size_t> count{0};
}

void* operator new(std::size_t size) {
    allocation_counter::count.fetch_add(1, std::memory_order_relaxed);
    // A zero size becomes 1, since malloc(0) may return null.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
