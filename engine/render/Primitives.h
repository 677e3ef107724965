#pragma once

#include "engine/content/LoadResult.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class PrimitiveType { Box, Sphere, Cylinder, Cone, Capsule, Plane, Quad, RingSegment };

/// The shape of a generated mesh. Every primitive is centred on its origin with y as its axis.
/// Defaults fit the unit cube, except the capsule (2 high) and the ring segment. Sub-mesh 1, where
/// there is one, holds the flat faces across the axis (caps, top and bottom) so they can take a
/// material of their own; sub-mesh 0 holds the rest.
struct PrimitiveDesc {
    PrimitiveType type = PrimitiveType::Box;
    /// Box: edge lengths. Plane: x and z are the side lengths.
    Vector3 size{1.f};
    /// Sphere, cylinder, cone, capsule.
    float radius = 0.5f;
    /// Cylinder, cone, capsule (end to end), ring segment (thickness; 0 gives only the top face).
    float height = 1.f;
    /// Ring segment: an annulus sector around y from `startAngle`, sweeping `angle` degrees from +z
    /// toward +x (the direction a positive y rotation turns).
    float innerRadius = 1.f;
    float outerRadius = 2.f;
    float angle = 90.f;
    float startAngle = 0.f;
    /// Around the axis; 0 picks a default for the type.
    int segments = 0;
    /// Plane: cells per side (a finer grid lets the water wave).
    int subdivisions = 1;

    /// The defaults of `type` (a capsule is 2 high).
    static PrimitiveDesc Of(PrimitiveType type);
};

/// Builds a new mesh of the shape, its description set for content; round shapes come with coarser
/// stand-ins (`Mesh::lods`) for when they are small on screen.
std::shared_ptr<Mesh> BuildPrimitive(const PrimitiveDesc& desc);

/// Shared primitive meshes: one mesh per distinct shape, built on first use.
class MeshLibrary {
public:
    /// A primitive by name with its defaults: "box", "sphere", "cylinder", "cone", "capsule",
    /// "plane", "quad", "ringSegment"; null for an unknown name.
    static MeshHandle Get(std::string_view name);
    static MeshHandle Get(const PrimitiveDesc& desc);
    /// From content: a name, or {"primitive": name, ...parameters}; a wrong description is one problem
    /// (the content reader adds file and JSON path).
    static LoadResult<MeshHandle> FromJson(const nlohmann::json& value);
    /// The content description of a shape (the inverse of FromJson).
    static nlohmann::json ToJson(const PrimitiveDesc& desc);
    /// Forgets the cached meshes (renderers keep theirs alive).
    static void Clear();
};

} // namespace engine
