#pragma once

#include "bench/ArenaWorkload/ArenaContext.h"
#include "bench/ArenaWorkload/ArenaLayout.h"
#include "bench/ArenaWorkload/ArenaVariant.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

namespace engine {
class NavMeshSurface;
}

namespace arena {

struct ArenaSettings {
    ArenaVariant variant = ArenaVariant::Full;
    int frames = Layout::Frames;
    /// Frame (counted from 1) whose Update removes the platform, in the rebuild variant.
    int removalFrame = Layout::RemovalFrame;
    std::uint32_t seed = Layout::Seed;
};

/// What one run measured and what happened in it.
struct ArenaRunResult {
    ArenaCounters counters;
    std::vector<double> frameSeconds; ///< wall time of each frame
    double meshBuildMs = 0.0;         ///< the whole arena's mesh, at start
    double reducedMeshBuildMs = 0.0;  ///< the arena without the removed platform
};

/// Builds the arena in the active scene with the engine's public API and runs it frame by frame
/// at a fixed frame time. The caller owns the engine: it resets it before and after, and makes it
/// headless.
class ArenaWorkload {
public:
    explicit ArenaWorkload(ArenaSettings settings);
    ~ArenaWorkload();
    ArenaWorkload(const ArenaWorkload&) = delete;
    ArenaWorkload& operator=(const ArenaWorkload&) = delete;

    /// Seeds the generator, sets the step, gravity and layers, builds the scene and its mesh
    /// (timed).
    void Build();
    /// One frame of the engine; returns its wall time in seconds.
    double Frame();
    /// Build, then every frame; the variants that keep every platform remove it after the last
    /// frame, so that the reduced mesh build is measured in every run.
    ArenaRunResult Run();
    /// Removes the platform, rebuilds the mesh (timed) and makes every character plan again.
    void RemovePlatformAndRebuild();

    const ArenaSettings& settings() const { return settings_; }
    const ArenaContext& context() const { return context_; }
    const ArenaCounters& counters() const { return context_.counters; }
    double meshBuildMs() const { return meshBuildMs_; }
    double reducedMeshBuildMs() const { return reducedMeshBuildMs_; }
    bool platformRemoved() const { return removed_; }

private:
    void MakePlatform(int index);
    void MakeCharacter(int index, const engine::Vector3& centre);
    void MakeHazard(int index);
    /// Builds the mesh from the platforms (an error in the log when that fails) and takes its
    /// triangles as targets; returns the build's wall time in milliseconds.
    double BuildMesh();

    ArenaSettings settings_;
    ArenaContext context_;
    engine::Ref<engine::NavMeshSurface> surface_;
    std::vector<engine::Ref<engine::GameObject>> objects_; // every root made, destroyed with the workload
    double meshBuildMs_ = 0.0;
    double reducedMeshBuildMs_ = 0.0;
    bool removed_ = false;
};

} // namespace arena
