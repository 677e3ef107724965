#pragma once

namespace engine {

/// How a navigation mesh is voxelised and which agent it is made for. Lengths in metres.
struct NavMeshBuildSettings {
    /// The walkable area keeps this far from edges and walls.
    float agentRadius = 0.5f;
    /// Headroom an agent needs; lower gaps are not walkable.
    float agentHeight = 2.f;
    /// Highest step an agent walks up or down.
    float agentClimb = 0.4f;
    /// Steepest walkable slope, degrees (0 ..< 90).
    float agentSlope = 45.f;
    /// Horizontal voxel size; smaller is finer and slower (cost grows with the square).
    float cellSize = 0.1f;
    /// Vertical voxel size; heights on the mesh are off by at most this.
    float cellHeight = 0.05f;
    /// Islands of walkable area smaller than this (square metres) are dropped.
    float minRegionArea = 2.f;
};

} // namespace engine
