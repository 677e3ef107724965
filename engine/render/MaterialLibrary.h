#pragma once

#include "engine/content/LoadResult.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Material.h"

#include <string>
#include <string_view>

namespace engine {

/// Shared materials by content path ("materials/Water"). A path is looked up, once per process, as
/// the file <content>/<path>.json (an object of Material fields), then among the built-in materials
/// ("materials/Default", "materials/Water", "materials/Sky", "materials/Particle"); the answer is
/// kept, so every renderer naming a path shares one material, until the engine resets.
class MaterialLibrary {
public:
    static LoadResult<MaterialHandle> Load(std::string_view path);
    /// The same, with files looked up under `contentDirectory`.
    static LoadResult<MaterialHandle> Load(std::string_view path, const std::string& contentDirectory);
    /// Makes `material` the answer for `path` from now on (code-built materials, tests).
    static void Register(std::string path, MaterialHandle material);
    /// The white lit material renderers use when they have none.
    static const MaterialHandle& Default();
    /// Forgets cached and registered materials (renderers keep theirs alive).
    static void Clear();
};

/// Content names a material by its path; null is no material.
template <> struct FieldTraits<MaterialHandle> {
    static std::string KindName() { return "material"; }
    static void Copy(const MaterialHandle& s, MaterialHandle& d, const CloneMap&) { d = s; }
    static void Read(const nlohmann::json& v, MaterialHandle& d, FieldReader& r);
    static nlohmann::json Write(const MaterialHandle& s, FieldWriter&);
    static const FieldCodec& Codec();
};

} // namespace engine
