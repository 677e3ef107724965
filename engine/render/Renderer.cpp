/*
 * Resolves a renderer's material slots. Reading falls back to the default material, while asking
 * for a changeable one puts a clone in the slot on first use and returns that same clone
 * afterwards. Enabling and disabling keep RenderWorld's lists in step.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/RenderWorld.h"

namespace engine {

const Material& Renderer::sharedMaterial(int index) const {
    if (index >= 0 && index < static_cast<int>(materials.size()) && materials[index])
        return *materials[index];
    return *MaterialLibrary::Default();
}

bool Renderer::ownsMaterial(int index) const {
    // Assigning another material to the slot ends ownership, so the next GetMaterial clones the
    // new one instead of returning the old clone.
    return index >= 0 && index < static_cast<int>(instances_.size()) && instances_[index] &&
           index < static_cast<int>(materials.size()) && materials[index] == instances_[index];
}

Material& Renderer::GetMaterial(int index) {
    if (index < 0) index = 0;
    if (index >= static_cast<int>(materials.size())) {
        Log::Warning("renderer \"{}\" has {} material(s); material {} was asked for and added", name(),
                     materials.size(), index);
        // Slots between the old end and `index` get the shared default too, not a clone.
        materials.resize(index + 1, MaterialLibrary::Default());
    }
    if (instances_.size() < materials.size()) instances_.resize(materials.size());
    if (!ownsMaterial(index)) {
        instances_[index] = sharedMaterial(index).Clone();
        materials[index] = instances_[index];
    }
    return *instances_[index];
}

void Renderer::SetMaterialColor(int index, const Color& color) {
    GetMaterial(index).color = color;
}

void Renderer::OnEnable() {
    RenderWorld::Add(*this);
}

void Renderer::OnDisable() {
    RenderWorld::Remove(*this);
}

ENGINE_REGISTER_TYPE(Renderer, "Renderer") {
    type.Field("materials", &Renderer::materials).Field("sortingOrder", &Renderer::sortingOrder);
}

} // namespace engine
