/*
 * Reads and writes mesh fields as primitive descriptions, so content stores what made a mesh and
 * not its triangles.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/FieldJson.h"
#include "engine/core/Reflection.h"
#include "engine/render/Primitives.h"

namespace engine {

void FieldTraits<MeshHandle>::Read(const nlohmann::json& v, MeshHandle& d, FieldReader& r) {
    if (v.is_null()) {
        d = nullptr;
        return;
    }
    LoadResult<MeshHandle> mesh = MeshLibrary::FromJson(v);
    if (!mesh.ok()) {
        // `d` keeps its former mesh on failure.
        r.Error(mesh.problems.front().problem);
        return;
    }
    d = std::move(mesh.value);
}

nlohmann::json FieldTraits<MeshHandle>::Write(const MeshHandle& s, FieldWriter&) {
    // A mesh without a description becomes null, which reads back as no mesh.
    return s && s->description ? *s->description : nlohmann::json();
}

const FieldCodec& FieldTraits<MeshHandle>::Codec() {
    return detail::CodecOf<MeshHandle>();
}

ENGINE_REGISTER_TYPE(MeshFilter, "MeshFilter") {
    type.Field("mesh", &MeshFilter::mesh);
}

} // namespace engine
