#pragma once

#include <atomic>
#include <cstddef>

/// Counts every global operator new of the process, so a benchmark can report allocations per
/// iteration.
namespace allocation_counter {
extern std::atomic<std::size_t> count;
}
