#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

/// Memory for Recast while one mesh is built: a bump allocator whose blocks are kept from build to
/// build, so a rebuild allocates nothing once the arena has grown to the largest build seen.
/// Engine-internal; used by NavMeshBuilder only.
class RecastScratchArena {
public:
    RecastScratchArena() = default;
    RecastScratchArena(const RecastScratchArena&) = delete;
    RecastScratchArena& operator=(const RecastScratchArena&) = delete;

    /// While alive, every Recast allocation comes from the arena and frees are no-ops; on exit the
    /// arena is emptied. Every Recast object made inside must be freed inside.
    class Scope {
    public:
        explicit Scope(RecastScratchArena& arena);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        RecastScratchArena& arena_;
    };

    /// Bytes held across builds.
    std::size_t capacity() const;

private:
    struct Block {
        std::unique_ptr<std::byte[]> memory;
        std::size_t size = 0;
    };

    void* Allocate(std::size_t bytes);
    bool Owns(const void* p) const;
    /// Forgets every allocation; several blocks are merged into one big enough for all of them.
    void Reset();

    static void* AllocateHook(std::size_t bytes, int hint);
    static void FreeHook(void* p);

    std::vector<Block> blocks_;
    std::size_t used_ = 0; // in the last block
    static RecastScratchArena* active_;
};

} // namespace engine
