/*
 * Constructs and copies materials, and registers their fields by name, which is how
 * MaterialLibrary fills one from a JSON file.
 */
#include "engine/render/Material.h"

#include "engine/core/Reflection.h"

namespace engine {

Material::Material(std::string name, const Color& color, ShaderKind shader) : color(color), shader(shader) {
    SetName(std::move(name));
}

std::shared_ptr<Material> Material::Clone() const {
    // Copied field by field, so a setting added to Material has to be added here and to the
    // registration below, or clones would fall back to its default.
    auto copy = std::make_shared<Material>();
    copy->SetName(name() + " (Instance)");
    copy->color = color;
    copy->shader = shader;
    copy->transparent = transparent;
    copy->secondaryColor = secondaryColor;
    copy->waveHeight = waveHeight;
    copy->waveSpeed = waveSpeed;
    return copy;
}

ENGINE_REGISTER_TYPE(Material, "Material") {
    type.Field("color", &Material::color)
        .Field("shader", &Material::shader)
        .Field("transparent", &Material::transparent)
        .Field("secondaryColor", &Material::secondaryColor)
        .Field("waveHeight", &Material::waveHeight)
        .Field("waveSpeed", &Material::waveSpeed);
}

} // namespace engine
