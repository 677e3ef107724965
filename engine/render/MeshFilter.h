#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Mesh.h"

namespace engine {

/// The mesh a MeshRenderer on the same object draws. Content names it: "mesh": "box", or
/// {"primitive": "ringSegment", "innerRadius": 4, ...} (see PrimitiveDesc).
class MeshFilter : public Component {
public:
    MeshHandle mesh;
};

/// Content names a primitive mesh ("box" or {"primitive": ...}); meshes built in code are written
/// as null.
template <> struct FieldTraits<MeshHandle> {
    static std::string KindName() { return "mesh"; }
    static void Copy(const MeshHandle& s, MeshHandle& d, const CloneMap&) { d = s; }
    static void Read(const nlohmann::json& v, MeshHandle& d, FieldReader& r);
    static nlohmann::json Write(const MeshHandle& s, FieldWriter&);
    static const FieldCodec& Codec();
};

} // namespace engine
