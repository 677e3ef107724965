/*
 * Routes Recast's allocations into one bump arena for as long as a Scope lives. The Scope
 * constructor publishes its arena through the static pointer and then installs the hooks, which
 * have no other way to reach it. The destructor restores Recast's default allocator first, then
 * clears the pointer and empties the arena for the next build.
 */
#include "engine/navigation/RecastScratchArena.h"

#include "engine/core/Assert.h"

#include <RecastAlloc.h>

#include <algorithm>
#include <cstdlib>

namespace engine {

namespace {
constexpr std::size_t Alignment = 16;
constexpr std::size_t FirstBlockBytes = std::size_t(1) << 20;
} // namespace

RecastScratchArena* RecastScratchArena::active_ = nullptr;

RecastScratchArena::Scope::Scope(RecastScratchArena& arena) : arena_(arena) {
    ENGINE_ASSERT(active_ == nullptr, "Recast scratch scopes do not nest");
    active_ = &arena_;
    rcAllocSetCustom([](size_t bytes, rcAllocHint hint) { return AllocateHook(bytes, hint); },
                     [](void* p) { FreeHook(p); });
}

RecastScratchArena::Scope::~Scope() {
    rcAllocSetCustom(nullptr, nullptr);
    active_ = nullptr;
    arena_.Reset();
}

std::size_t RecastScratchArena::capacity() const {
    std::size_t total = 0;
    for (const Block& b : blocks_)
        total += b.size;
    return total;
}

void* RecastScratchArena::Allocate(std::size_t bytes) {
    // Rounds up to a multiple of 16 so that the next allocation starts aligned too: 20 becomes 32,
    // and 32 stays 32.
    bytes = (bytes + Alignment - 1) & ~(Alignment - 1);
    // Only the last block is filled; space left at the end of an earlier one stays unused until
    // Reset.
    if (blocks_.empty() || used_ + bytes > blocks_.back().size) {
        // A new block never moves the old ones: Recast still holds pointers into them.
        const std::size_t last = blocks_.empty() ? FirstBlockBytes / 2 : blocks_.back().size;
        // Blocks double from 1 MiB, but a larger request gets a block of its own size.
        const std::size_t size = std::max(bytes, last * 2);
        blocks_.push_back({std::make_unique_for_overwrite<std::byte[]>(size), size});
        used_ = 0;
    }
    void* p = blocks_.back().memory.get() + used_;
    used_ += bytes;
    return p;
}

bool RecastScratchArena::Owns(const void* p) const {
    const auto* b = static_cast<const std::byte*>(p);
    return std::any_of(blocks_.begin(), blocks_.end(), [b](const Block& block) {
        return b >= block.memory.get() && b < block.memory.get() + block.size;
    });
}

void RecastScratchArena::Reset() {
    // Blocks of 1 and 2 MiB become one of 3 MiB, so an equal build then fits without growing.
    if (blocks_.size() > 1) {
        const std::size_t total = capacity();
        blocks_.clear();
        blocks_.push_back({std::make_unique_for_overwrite<std::byte[]>(total), total});
    }
    used_ = 0;
}

void* RecastScratchArena::AllocateHook(std::size_t bytes, int) {
    return active_->Allocate(bytes);
}

void RecastScratchArena::FreeHook(void* p) {
    // Memory from before the scope (none today) still goes back to the system.
    if (p && !(active_ && active_->Owns(p))) std::free(p);
}

} // namespace engine
