/*
 * Turns the description of a simple shape into a mesh and keeps built meshes, so that equal
 * descriptions share one. A request comes as JSON, a name or a PrimitiveDesc; JSON is checked by
 * ReadPrimitive, and all three end in MeshLibrary::Get, which looks up the description's JSON text
 * and calls BuildPrimitive on a miss. That runs the function for the shape, then adds coarser
 * copies of round shapes as levels of detail. The shape functions append through a Builder, which
 * settles the winding and records sub-mesh and piece ranges. The kept meshes are the only changing
 * state shared between calls, and a mutex guards them.
 */
#include "engine/render/Primitives.h"

#include "engine/core/FieldJson.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <string_view>
#include <vector>

namespace engine {

namespace {

constexpr float Pi = 3.14159265358979f;
// Cells per side of a plane's culling tile: 512 triangles, small against a sea, large enough that
// a tile costs the renderer far less than drawing it.
constexpr int PlaneTileCells = 16;

/// Appends vertices and triangles; every triangle is wound so that its face points the way its
/// vertex normals do, which keeps all primitives consistent with the front-face rule of Mesh.
class Builder {
public:
    explicit Builder(Mesh& mesh) : mesh_(mesh) {}

    // Positions, normals and uv grow together, so the returned number addresses all three arrays.
    // Numbers run on one by one, which BuildPlane relies on when it reaches a neighbour with a +
    // 1.
    std::uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& uv) {
        mesh_.vertices.push_back(p);
        mesh_.normals.push_back(n);
        mesh_.uv.push_back(uv);
        return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& v = mesh_.vertices;
        const auto& n = mesh_.normals;
        const Vector3 face = glm::cross(v[b] - v[a], v[c] - v[a]);
        // The summed normals decide which side is the front, so callers may pass corners in either
        // direction. For corners (0,0,0), (1,0,0), (0,0,1) the cross product is (0,-1,0); with
        // normals pointing up the dot product is -3, and b and c change places.
        if (glm::dot(face, n[a] + n[b] + n[c]) < 0.f) std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    /// Two triangles over the corners a, b, c, d in order around the quad.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // Only the index count is remembered here; EndSubMesh turns it into a start and a length.
    // There is a single mark, so sub-meshes must follow one another and cannot nest. Pieces have a
    // mark of their own and can therefore lie inside a sub-mesh.
    void BeginSubMesh() { start_ = static_cast<std::uint32_t>(mesh_.indices.size()); }
    void BeginPiece() { pieceStart_ = static_cast<std::uint32_t>(mesh_.indices.size()); }
    void EndPiece() {
        const auto end = static_cast<std::uint32_t>(mesh_.indices.size());
        mesh_.pieces.push_back({pieceStart_, end - pieceStart_, {}});
    }
    // Drops only the recorded ranges; the triangles stay in the index list and in their sub-mesh.
    void ClearPieces() { mesh_.pieces.clear(); }
    void EndSubMesh() {
        const auto end = static_cast<std::uint32_t>(mesh_.indices.size());
        mesh_.subMeshes.push_back({start_, end - start_});
    }

private:
    Mesh& mesh_;
    std::uint32_t start_ = 0;
    std::uint32_t pieceStart_ = 0;
};

/// Horizontal unit direction at `degrees` from +z toward +x.
Vector3 Heading(float degrees) {
    const float r = glm::radians(degrees);
    return {std::sin(r), 0.f, std::cos(r)};
}

// Each axis vector times `half` picks out that axis's half extent, so c is the centre of the face
// and du, dv reach to its edges. Every face gets four vertices of its own, because corners shared
// between faces could not carry a flat normal for each.
void BoxFace(Builder& b, const Vector3& half, const Vector3& n, const Vector3& u, const Vector3& v) {
    const Vector3 c = n * half;
    const Vector3 du = u * half;
    const Vector3 dv = v * half;
    const auto i0 = b.Vertex(c - du - dv, n, {0, 0});
    const auto i1 = b.Vertex(c + du - dv, n, {1, 0});
    const auto i2 = b.Vertex(c + du + dv, n, {1, 1});
    const auto i3 = b.Vertex(c - du + dv, n, {0, 1});
    b.Quad(i0, i1, i2, i3);
}

void BuildBox(Builder& b, const PrimitiveDesc& d) {
    // The absolute value makes a negative size build the same box as the positive one.
    const Vector3 half = glm::abs(d.size) * 0.5f;
    b.BeginSubMesh();
    BoxFace(b, half, Vec3::right, Vec3::forward, Vec3::up);
    BoxFace(b, half, Vec3::left, Vec3::forward, Vec3::up);
    BoxFace(b, half, Vec3::forward, Vec3::right, Vec3::up);
    BoxFace(b, half, Vec3::back, Vec3::right, Vec3::up);
    b.EndSubMesh();
    // Top and bottom form the second sub-mesh, after the four sides, so the two groups can be told
    // apart by sub-mesh index.
    b.BeginSubMesh();
    BoxFace(b, half, Vec3::up, Vec3::right, Vec3::forward);
    BoxFace(b, half, Vec3::down, Vec3::right, Vec3::forward);
    b.EndSubMesh();
}

/// A latitude-longitude sphere; with `stretch` > 0 the upper half moves up and the lower half down
/// by that much (a capsule).
void BuildRoundBody(Builder& b, float radius, int segments, int rings, float stretch) {
    b.BeginSubMesh();
    // Vertex numbers row by row from the top, segments + 1 to a row. The first and last vertex of
    // a row share a position but have u 0 and 1, so a texture closes at the seam without running
    // backwards.
    std::vector<std::uint32_t> grid;
    for (int ring = 0; ring <= rings; ++ring) {
        const float polar = Pi * ring / rings; // 0 at the top
        const float y = std::cos(polar);
        const float r = std::sin(polar);
        // The ring at rings / 2 counts as part of the upper half. With a stretch, `rings` must be
        // even for that ring to lie on the equator, which BuildShape ensures for capsules.
        const float shift = stretch > 0.f ? (ring <= rings / 2 ? stretch : -stretch) : 0.f;
        for (int s = 0; s <= segments; ++s) {
            const Vector3 dir = Heading(360.f * s / segments) * r + Vector3(0, y, 0);
            grid.push_back(b.Vertex(dir * radius + Vector3(0, shift, 0), Normalized(dir),
                                    {float(s) / segments, 1.f - float(ring) / rings}));
        }
        if (stretch > 0.f && ring == rings / 2) {
            // The equator twice: once for each half, joined by the straight middle band.
            for (int s = 0; s <= segments; ++s) {
                const Vector3 dir = Heading(360.f * s / segments);
                grid.push_back(
                    b.Vertex(dir * radius - Vector3(0, stretch, 0), dir, {float(s) / segments, 0.5f}));
            }
        }
    }
    // Counts the bands between rows from what was really added, as a capsule has one row more than
    // a sphere. With 24 segments and 12 rings a sphere has 13 rows and 12 bands, a stretched
    // capsule 14 rows and 13 bands.
    const int rows = static_cast<int>(grid.size()) / (segments + 1) - 1;
    for (int row = 0; row < rows; ++row)
        for (int s = 0; s < segments; ++s) {
            const auto a = grid[row * (segments + 1) + s];
            const auto c = grid[(row + 1) * (segments + 1) + s];
            const auto a1 = grid[row * (segments + 1) + s + 1];
            const auto c1 = grid[(row + 1) * (segments + 1) + s + 1];
            // Rows at the poles collapse to a point: skip the empty triangles.
            if (row < rows - 1) b.Triangle(a, c, c1);
            if (row > 0) b.Triangle(a, c1, a1);
        }
    b.EndSubMesh();
}

/// A disc of `radius` at height y facing `normalY` (+1 up, -1 down).
void Cap(Builder& b, float radius, float y, float normalY, int segments) {
    const Vector3 n(0, normalY, 0);
    const auto centre = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
    // The rim's first vertex has no predecessor, so triangles start at s = 1 and this initial 0 is
    // never used as a corner. The last step repeats the first position and closes the disc.
    std::uint32_t previous = 0;
    for (int s = 0; s <= segments; ++s) {
        const Vector3 dir = Heading(360.f * s / segments);
        const auto i =
            b.Vertex(dir * radius + Vector3(0, y, 0), n, {0.5f + dir.x * 0.5f, 0.5f + dir.z * 0.5f});
        if (s > 0) b.Triangle(centre, previous, i);
        previous = i;
    }
}

void BuildCylinder(Builder& b, const PrimitiveDesc& d, int segments) {
    const float h = d.height * 0.5f;
    b.BeginSubMesh();
    // Each side has its own four vertices, yet the wall shades as round: neighbouring sides use
    // the same radial normal along their common edge.
    for (int s = 0; s < segments; ++s) {
        const Vector3 d0 = Heading(360.f * s / segments);
        const Vector3 d1 = Heading(360.f * (s + 1) / segments);
        const float u0 = float(s) / segments, u1 = float(s + 1) / segments;
        const auto a = b.Vertex(d0 * d.radius + Vector3(0, -h, 0), d0, {u0, 0});
        const auto c = b.Vertex(d1 * d.radius + Vector3(0, -h, 0), d1, {u1, 0});
        const auto e = b.Vertex(d1 * d.radius + Vector3(0, h, 0), d1, {u1, 1});
        const auto f = b.Vertex(d0 * d.radius + Vector3(0, h, 0), d0, {u0, 1});
        b.Quad(a, c, e, f);
    }
    b.EndSubMesh();
    b.BeginSubMesh();
    Cap(b, d.radius, h, 1.f, segments);
    Cap(b, d.radius, -h, -1.f, segments);
    b.EndSubMesh();
}

void BuildCone(Builder& b, const PrimitiveDesc& d, int segments) {
    const float h = d.height * 0.5f;
    b.BeginSubMesh();
    for (int s = 0; s < segments; ++s) {
        const float a0 = 360.f * s / segments, a1 = 360.f * (s + 1) / segments;
        const Vector3 d0 = Heading(a0), d1 = Heading(a1), dm = Heading((a0 + a1) * 0.5f);
        // The slope's normal leans up by radius / height.
        auto slope = [&](const Vector3& dir) { return Normalized(dir * d.height + Vector3(0, d.radius, 0)); };
        const auto p0 = b.Vertex(d0 * d.radius + Vector3(0, -h, 0), slope(d0), {float(s) / segments, 0});
        const auto p1 = b.Vertex(d1 * d.radius + Vector3(0, -h, 0), slope(d1), {float(s + 1) / segments, 0});
        // The apex is repeated for each side with the normal of that side's middle direction,
        // since one shared vertex would have to hold a single normal for the whole cone.
        const auto apex = b.Vertex({0, h, 0}, slope(dm), {(s + 0.5f) / segments, 1});
        b.Triangle(p0, p1, apex);
    }
    b.EndSubMesh();
    b.BeginSubMesh();
    Cap(b, d.radius, -h, -1.f, segments);
    b.EndSubMesh();
}

void BuildPlane(Builder& b, const PrimitiveDesc& d) {
    // Clamped here as well as checked in ReadPrimitive, because a PrimitiveDesc made in code
    // reaches this function without that check.
    const int n = std::clamp(d.subdivisions, 1, 512);
    const float sx = std::abs(d.size.x), sz = std::abs(d.size.z);
    b.BeginSubMesh();
    std::vector<std::uint32_t> grid;
    // A grid of n cells needs n + 1 vertices per side, which neighbouring cells share. The product
    // is taken in size_t.
    grid.reserve(static_cast<std::size_t>(n + 1) * (n + 1));
    for (int iz = 0; iz <= n; ++iz)
        for (int ix = 0; ix <= n; ++ix) {
            const float u = float(ix) / n, v = float(iz) / n;
            grid.push_back(b.Vertex({(u - 0.5f) * sx, 0.f, (v - 0.5f) * sz}, Vec3::up, {u, v}));
        }
    // Square tiles of cells one after the other, each a piece the renderer culls on its own: a
    // sea of 150 × 150 cells is mostly out of view.
    for (int tz = 0; tz < n; tz += PlaneTileCells)
        for (int tx = 0; tx < n; tx += PlaneTileCells) {
            // A piece is one unbroken run of indices, so all cells of a tile must be appended
            // between BeginPiece and EndPiece. With 40 subdivisions, tiles start at 0, 16 and 32
            // along each side; std::min cuts the last to 8 cells, giving 9 pieces.
            b.BeginPiece();
            for (int iz = tz; iz < std::min(n, tz + PlaneTileCells); ++iz)
                for (int ix = tx; ix < std::min(n, tx + PlaneTileCells); ++ix) {
                    const auto a = grid[iz * (n + 1) + ix];
                    // Adding 1 moves one vertex along x, adding n + 1 moves one row along z.
                    b.Quad(a, a + 1, a + 1 + (n + 1), a + (n + 1));
                }
            b.EndPiece();
        }
    b.EndSubMesh();
    // A plane of one tile is culled whole.
    if (n <= PlaneTileCells) b.ClearPieces();
}

void BuildQuad(Builder& b) {
    b.BeginSubMesh();
    // Lies in the xy plane, one unit on a side and centred on the origin, with a single face
    // toward Vec3::back. No field of the description changes it.
    const Vector3 n = Vec3::back;
    const auto i0 = b.Vertex({-0.5f, -0.5f, 0}, n, {0, 0});
    const auto i1 = b.Vertex({0.5f, -0.5f, 0}, n, {1, 0});
    const auto i2 = b.Vertex({0.5f, 0.5f, 0}, n, {1, 1});
    const auto i3 = b.Vertex({-0.5f, 0.5f, 0}, n, {0, 1});
    b.Quad(i0, i1, i2, i3);
    b.EndSubMesh();
}

void BuildRingSegment(Builder& b, const PrimitiveDesc& d, int segments) {
    // Radii given in the wrong order are swapped and a negative inner radius becomes 0. The outer
    // radius must still come out above zero, since the uv of the flat faces divides by it;
    // ReadPrimitive guarantees this for JSON input.
    const float inner = std::max(0.f, std::min(d.innerRadius, d.outerRadius));
    const float outer = std::max(d.innerRadius, d.outerRadius);
    const float sweep = std::clamp(d.angle, 0.1f, 360.f);
    const float h = std::max(0.f, d.height) * 0.5f;
    auto heading = [&](int s) { return Heading(d.startAngle + sweep * s / segments); };

    // Height decides the number of sub-meshes. With height, sub-mesh 0 holds the walls and
    // sub-mesh 1 the top and bottom; without it there is just one, the upward face. Code that
    // picks materials by index has to allow for both.
    if (h > 0.f) {
        b.BeginSubMesh();
        // Outer wall faces away from the axis, inner wall toward it.
        for (int wall = 0; wall < 2; ++wall) {
            const float r = wall == 0 ? outer : inner;
            // An inner radius of 0 leaves no hole, so there is no inner wall to build.
            if (r <= 0.f) continue;
            const float sign = wall == 0 ? 1.f : -1.f;
            for (int s = 0; s < segments; ++s) {
                const Vector3 d0 = heading(s), d1 = heading(s + 1);
                const float u0 = float(s) / segments, u1 = float(s + 1) / segments;
                const auto a = b.Vertex(d0 * r + Vector3(0, -h, 0), d0 * sign, {u0, 0});
                const auto c = b.Vertex(d1 * r + Vector3(0, -h, 0), d1 * sign, {u1, 0});
                const auto e = b.Vertex(d1 * r + Vector3(0, h, 0), d1 * sign, {u1, 1});
                const auto f = b.Vertex(d0 * r + Vector3(0, h, 0), d0 * sign, {u0, 1});
                b.Quad(a, c, e, f);
            }
        }
        if (sweep < 360.f) {
            // The two radial ends face along the sweep (backward at the start, forward at the end).
            for (int end = 0; end < 2; ++end) {
                const Vector3 dir = heading(end == 0 ? 0 : segments);
                // Up crossed with a heading gives the direction of growing angle: for heading 0
                // (+z) the result is +x, where Heading(90) points. The sign then turns the start
                // face backward.
                const Vector3 tangent = Normalized(glm::cross(Vec3::up, dir)) * (end == 0 ? -1.f : 1.f);
                const auto a = b.Vertex(dir * inner + Vector3(0, -h, 0), tangent, {0, 0});
                const auto c = b.Vertex(dir * outer + Vector3(0, -h, 0), tangent, {1, 0});
                const auto e = b.Vertex(dir * outer + Vector3(0, h, 0), tangent, {1, 1});
                const auto f = b.Vertex(dir * inner + Vector3(0, h, 0), tangent, {0, 1});
                b.Quad(a, c, e, f);
            }
        }
        b.EndSubMesh();
    }
    b.BeginSubMesh();
    for (int face = 0; face < (h > 0.f ? 2 : 1); ++face) {
        const float y = face == 0 ? h : -h;
        const Vector3 n = face == 0 ? Vec3::up : Vec3::down;
        for (int s = 0; s < segments; ++s) {
            const Vector3 d0 = heading(s), d1 = heading(s + 1);
            auto uv = [&](const Vector3& p) {
                // Maps -outer to 0 and +outer to 1, so the texture lies flat over the whole circle
                // and a segment shows its own part of it. Segments of one circle with the same
                // outer radius therefore line up.
                return Vector2(0.5f + p.x / (2 * outer), 0.5f + p.z / (2 * outer));
            };
            const Vector3 p0 = d0 * inner + Vector3(0, y, 0), p1 = d0 * outer + Vector3(0, y, 0);
            const Vector3 p2 = d1 * outer + Vector3(0, y, 0), p3 = d1 * inner + Vector3(0, y, 0);
            const auto a = b.Vertex(p0, n, uv(p0));
            const auto c = b.Vertex(p1, n, uv(p1));
            const auto e = b.Vertex(p2, n, uv(p2));
            const auto f = b.Vertex(p3, n, uv(p3));
            // With no inner radius the two inner corners meet at the centre, and the second
            // triangle of the quad would be empty.
            if (inner > 0.f)
                b.Quad(a, c, e, f);
            else
                b.Triangle(a, c, e);
        }
    }
    b.EndSubMesh();
}

int DefaultSegments(const PrimitiveDesc& d) {
    switch (d.type) {
    case PrimitiveType::RingSegment:
        // One step per 7.5 degrees keeps a 6 m platform edge smooth.
        return std::max(2, static_cast<int>(std::ceil(std::abs(d.angle) / 7.5f)));
    default:
        return 24;
    }
}

struct TypeName {
    PrimitiveType type;
    const char* name;
};
// The one list of names for both reading and writing. They are matched exactly, including case,
// and also enter the keys of the mesh library. A type absent from this list would be written as
// "box" by NameOf.
constexpr TypeName TypeNames[] = {
    {PrimitiveType::Box, "box"},           {PrimitiveType::Sphere, "sphere"},
    {PrimitiveType::Cylinder, "cylinder"}, {PrimitiveType::Cone, "cone"},
    {PrimitiveType::Capsule, "capsule"},   {PrimitiveType::Plane, "plane"},
    {PrimitiveType::Quad, "quad"},         {PrimitiveType::RingSegment, "ringSegment"},
};

// `type` is written only on success, so a caller must test the result before using it.
bool TypeFromName(std::string_view name, PrimitiveType& type) {
    for (const auto& t : TypeNames)
        if (name == t.name) {
            type = t.type;
            return true;
        }
    return false;
}

const char* NameOf(PrimitiveType type) {
    for (const auto& t : TypeNames)
        if (t.type == type) return t.name;
    return "box";
}

std::string KnownNames() {
    std::string out;
    for (const auto& t : TypeNames)
        out += (out.empty() ? "" : ", ") + std::string(t.name);
    return out;
}

// The keys a description of this type may hold, besides "primitive"; ToJson writes the same set. A
// key added here also needs a branch in ReadPrimitive, or it would be accepted and have no effect,
// and a line in ToJson, or meshes that differ in it would share one entry.
std::vector<std::string_view> ParametersOf(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Box:
        return {"size"};
    case PrimitiveType::Sphere:
        return {"radius", "segments"};
    case PrimitiveType::Cylinder:
    case PrimitiveType::Cone:
    case PrimitiveType::Capsule:
        return {"radius", "height", "segments"};
    case PrimitiveType::Plane:
        return {"size", "subdivisions"};
    case PrimitiveType::Quad:
        return {};
    case PrimitiveType::RingSegment:
        return {"innerRadius", "outerRadius", "angle", "startAngle", "height", "segments"};
    }
    return {};
}

struct Library {
    std::mutex mutex;
    std::map<std::string, MeshHandle> meshes; // by canonical description
};
// Created on first use, so it is ready even when another file's static initialisation asks for a
// mesh; the language makes that first creation thread-safe.
Library& TheLibrary() {
    static Library library;
    return library;
}

} // namespace

PrimitiveDesc PrimitiveDesc::Of(PrimitiveType type) {
    PrimitiveDesc d;
    d.type = type;
    // Only these two types override the height; all other fields keep the defaults of
    // PrimitiveDesc.
    if (type == PrimitiveType::Capsule) d.height = 2.f;
    if (type == PrimitiveType::RingSegment) d.height = 0.5f;
    return d;
}

namespace {

/// The steps around a round shape (a ring segment's along its arc), as asked for or by default,
/// within what the builders take.
int StepsAround(const PrimitiveDesc& desc) {
    // Zero or a negative count means "choose for me". A closed round needs at least 3 steps to
    // enclose an area, while an arc can be a single step.
    const int steps = desc.segments > 0 ? desc.segments : DefaultSegments(desc);
    return std::clamp(steps, desc.type == PrimitiveType::RingSegment ? 1 : 3, 512);
}

/// The mesh of the shape alone, without stand-ins.
std::shared_ptr<Mesh> BuildShape(const PrimitiveDesc& desc) {
    auto mesh = std::make_shared<Mesh>();
    Builder b(*mesh);
    const int segments = StepsAround(desc);
    switch (desc.type) {
    case PrimitiveType::Box:
        BuildBox(b, desc);
        break;
    case PrimitiveType::Sphere:
        BuildRoundBody(b, desc.radius, segments, std::max(4, segments / 2), 0.f);
        break;
    case PrimitiveType::Capsule: {
        // Even, so that the equator splits the two halves.
        const int rings = std::max(4, (segments / 2) & ~1);
        // `height` is the full height including both round ends. Height 2 with radius 0.5 moves
        // each half by 0.5, so the tips lie at ±1. A height below twice the radius gives a stretch
        // of 0 and thus a plain sphere.
        BuildRoundBody(b, desc.radius, segments, rings, std::max(0.f, desc.height * 0.5f - desc.radius));
        break;
    }
    case PrimitiveType::Cylinder:
        BuildCylinder(b, desc, segments);
        break;
    case PrimitiveType::Cone:
        BuildCone(b, desc, segments);
        break;
    case PrimitiveType::Plane:
        BuildPlane(b, desc);
        break;
    case PrimitiveType::Quad:
        BuildQuad(b);
        break;
    case PrimitiveType::RingSegment:
        BuildRingSegment(b, desc, segments);
        break;
    }
    // Keeps the description the mesh was built from with the mesh itself. For a level of detail
    // this holds the reduced segment count.
    mesh->description = std::make_shared<const nlohmann::json>(MeshLibrary::ToJson(desc));
    mesh->MarkChanged();
    return mesh;
}

bool IsRound(PrimitiveType type) {
    return type == PrimitiveType::Sphere || type == PrimitiveType::Capsule ||
           type == PrimitiveType::Cylinder || type == PrimitiveType::Cone ||
           type == PrimitiveType::RingSegment;
}

/// How far a round of `steps` edges over `degrees` of its circle strays from the true shape, in its
/// own units: the sagitta of one edge, or for a sphere's or capsule's facets, bent both ways, the
/// depth of a facet's centre.
float Deviation(PrimitiveType type, float radius, float degrees, int steps) {
    // The middle of an edge lies at radius times the cosine of half the edge's angle. A full
    // circle of radius 1 in 12 steps has a half angle of 15 degrees and strays by 0.034; a
    // sphere's facet bends twice, which squares the cosine and gives 0.067.
    const float half = std::cos(glm::radians(degrees) * 0.5f / static_cast<float>(steps));
    const bool bentBothWays = type == PrimitiveType::Sphere || type == PrimitiveType::Capsule;
    return radius * (1.f - (bentBothWays ? half * half : half));
}

/// The round shapes with fewer steps around (and, for spheres and capsules, fewer rings): two
/// thirds, half and a third of them, never fewer than a shape can close with. Far away characters are
/// made of small spheres and capsules whose full count of vertices covers a few pixels.
void AddLevelsOfDetail(Mesh& mesh, const PrimitiveDesc& desc) {
    if (!IsRound(desc.type)) return;
    const bool ring = desc.type == PrimitiveType::RingSegment;
    const int full = StepsAround(desc);
    const float degrees = ring ? std::clamp(desc.angle, 0.1f, 360.f) : 360.f;
    // A ring segment strays most at its outer edge, so the larger radius gives the error.
    const float radius = ring ? std::max(desc.innerRadius, desc.outerRadius) : desc.radius;
    // A closed round needs six steps to keep its outline; an arc keeps its ends whatever the count.
    const int fewest = ring && degrees < 360.f ? 1 : 6;
    int last = full;
    for (const int steps : {full * 2 / 3, full / 2, full / 3}) {
        // The counts must fall strictly. 24 steps give 16, 12 and 8. 9 steps give 6 alone, as 4
        // and 3 are too few. An arc of 2 steps gives 1 once, since the repeated 1 is not below
        // `last`.
        if (steps < fewest || steps >= last) continue;
        last = steps;
        PrimitiveDesc coarse = desc;
        coarse.segments = steps;
        // Calls BuildShape and not BuildPrimitive, so a level of detail has no levels of its own
        // and the recursion cannot start.
        mesh.lods.push_back({BuildShape(coarse), Deviation(desc.type, std::abs(radius), degrees, steps)});
    }
}

} // namespace

// Builds a new mesh at every call and leaves the library alone; MeshLibrary::Get is the way to a
// shared one.
std::shared_ptr<Mesh> BuildPrimitive(const PrimitiveDesc& desc) {
    std::shared_ptr<Mesh> mesh = BuildShape(desc);
    AddLevelsOfDetail(*mesh, desc);
    return mesh;
}

// The text of this JSON is also the library's key, so each field that changes the geometry has to
// appear here. `segments` is written as asked for: a cylinder with 0 and one with 24 look alike
// but are kept as two entries.
nlohmann::json MeshLibrary::ToJson(const PrimitiveDesc& d) {
    nlohmann::json j;
    j["primitive"] = NameOf(d.type);
    switch (d.type) {
    case PrimitiveType::Box:
        j["size"] = {d.size.x, d.size.y, d.size.z};
        break;
    case PrimitiveType::Sphere:
        j["radius"] = d.radius;
        break;
    case PrimitiveType::Cylinder:
    case PrimitiveType::Cone:
    case PrimitiveType::Capsule:
        j["radius"] = d.radius;
        j["height"] = d.height;
        break;
    case PrimitiveType::Plane:
        j["size"] = {d.size.x, d.size.z};
        j["subdivisions"] = d.subdivisions;
        break;
    case PrimitiveType::Quad:
        break;
    case PrimitiveType::RingSegment:
        j["innerRadius"] = d.innerRadius;
        j["outerRadius"] = d.outerRadius;
        j["angle"] = d.angle;
        j["startAngle"] = d.startAngle;
        j["height"] = d.height;
        break;
    }
    if (d.type != PrimitiveType::Box && d.type != PrimitiveType::Plane && d.type != PrimitiveType::Quad)
        j["segments"] = d.segments;
    return j;
}

MeshHandle MeshLibrary::Get(std::string_view name) {
    PrimitiveType type;
    if (!TypeFromName(name, type)) return nullptr;
    return Get(PrimitiveDesc::Of(type));
}

// The lock is held while building, so threads that ask for the same new shape get one mesh, and
// requests for other shapes wait too. BuildPrimitive must never call back into Get, because the
// mutex is not recursive. If building throws, the slot stays null and the next call tries again.
MeshHandle MeshLibrary::Get(const PrimitiveDesc& desc) {
    const std::string key = ToJson(desc).dump();
    Library& lib = TheLibrary();
    std::lock_guard lock(lib.mutex);
    auto& slot = lib.meshes[key];
    if (!slot) slot = BuildPrimitive(desc);
    return slot;
}

namespace {

// The mesh a description names, or null with `error` set at the first thing wrong.
MeshHandle ReadPrimitive(const nlohmann::json& value, std::string& error) {
    if (value.is_string()) {
        MeshHandle mesh = MeshLibrary::Get(value.get<std::string>());
        if (!mesh)
            error =
                "unknown mesh \"" + value.get<std::string>() + "\" (expected one of " + KnownNames() + ")";
        return mesh;
    }
    if (!value.is_object() || !value.contains("primitive") || !value["primitive"].is_string()) {
        error = "expected a primitive name or {\"primitive\": name, ...}, found " + detail::Describe(value);
        return nullptr;
    }
    PrimitiveType type;
    const std::string name = value["primitive"].get<std::string>();
    if (!TypeFromName(name, type)) {
        error = "unknown primitive \"" + name + "\" (expected one of " + KnownNames() + ")";
        return nullptr;
    }
    // Starts from the type's defaults, so parameters left out of the JSON keep them.
    PrimitiveDesc d = PrimitiveDesc::Of(type);
    const std::vector<std::string_view> allowed = ParametersOf(type);
    for (const auto& item : value.items()) {
        // Named, not bound: the checks below capture them, which structured bindings cannot be in C++20.
        const std::string& key = item.key();
        const nlohmann::json& v = item.value();
        if (key == "primitive") continue;
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            std::string known;
            for (std::string_view k : allowed)
                known += (known.empty() ? "" : ", ") + std::string(k);
            error = "unknown parameter \"" + key + "\" of a " + name +
                    (known.empty() ? " (it takes none)" : " (it takes " + known + ")");
            return nullptr;
        }
        // Checked before narrowing: a double outside float's range does not convert.
        constexpr double Largest = 1e6;
        auto number = [&](float& out) {
            const double x = v.is_number() ? v.get<double>() : 0.0;
            // Written as a negated `<=` so that NaN, which fails every comparison, is refused as
            // well.
            if (!v.is_number() || !(std::abs(x) <= Largest)) {
                error = "\"" + key + "\": expected a number within ±1e6, found " + detail::Describe(v);
                return;
            }
            out = static_cast<float>(x);
        };
        auto integer = [&](int& out) {
            const double x = v.is_number() ? v.get<double>() : 0.0;
            // Tests the JSON type and not just the value, so 24.0 is refused where 24 is accepted.
            if (!v.is_number_integer() || !(std::abs(x) <= Largest)) {
                error = "\"" + key + "\": expected an int within ±1e6, found " + detail::Describe(v);
                return;
            }
            out = static_cast<int>(v.get<long long>());
        };
        if (key == "size") {
            // A plane takes two numbers, which go to x and z; a box takes three.
            const std::size_t n = type == PrimitiveType::Plane ? 2 : 3;
            if (!v.is_array() || v.size() != n || !std::all_of(v.begin(), v.end(), [&](auto& x) {
                    return x.is_number() && std::abs(x.template get<double>()) <= Largest;
                })) {
                error = "\"size\": expected " + std::to_string(n) + " numbers within ±1e6, found " +
                        detail::Describe(v);
            } else if (n == 2) {
                d.size = Vector3(v[0].get<float>(), 0.f, v[1].get<float>());
            } else {
                d.size = Vector3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
            }
        } else if (key == "radius") {
            number(d.radius);
        } else if (key == "height") {
            number(d.height);
        } else if (key == "innerRadius") {
            number(d.innerRadius);
        } else if (key == "outerRadius") {
            number(d.outerRadius);
        } else if (key == "angle") {
            number(d.angle);
        } else if (key == "startAngle") {
            number(d.startAngle);
        } else if (key == "segments") {
            integer(d.segments);
        } else if (key == "subdivisions") {
            integer(d.subdivisions);
        }
        // The lambdas report failure only through `error`, so it is tested after each parameter,
        // and the first bad one ends the reading.
        if (!error.empty()) return nullptr;
    }
    // These ranges are tested after the loop, since the ring check needs both radii and the keys
    // may come in any order. When several tests fail, the last message replaces the earlier ones.
    if (d.segments < 0 || d.segments > 512) error = "\"segments\": expected 0 to 512";
    if (d.subdivisions < 1 || d.subdivisions > 512) error = "\"subdivisions\": expected 1 to 512";
    if (d.radius <= 0.f || d.height < 0.f) error = "radius must be positive and height not negative";
    if (type == PrimitiveType::RingSegment && (d.outerRadius <= d.innerRadius || d.innerRadius < 0.f))
        error = "ring segment needs 0 <= innerRadius < outerRadius";
    if (!error.empty()) return nullptr;
    return MeshLibrary::Get(d);
}

} // namespace

LoadResult<MeshHandle> MeshLibrary::FromJson(const nlohmann::json& value) {
    std::string error;
    MeshHandle mesh = ReadPrimitive(value, error);
    // A null mesh comes with its message in `error`, which becomes the single entry of the
    // result's error list.
    if (!mesh) return {nullptr, {{{}, {}, std::move(error)}}};
    return {std::move(mesh)};
}

// Later requests build their meshes anew, so a handle fetched before this call and one fetched
// after it refer to different meshes even for the same description.
void MeshLibrary::Clear() {
    Library& lib = TheLibrary();
    std::lock_guard lock(lib.mutex);
    lib.meshes.clear();
}

} // namespace engine
