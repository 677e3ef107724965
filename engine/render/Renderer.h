#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"

#include <memory>
#include <vector>

namespace engine {

/// Base of everything drawn in the 3D view: its materials (material i draws sub-mesh i; a mesh
/// with more sub-meshes than materials draws the rest with the last one). `materials` holds the
/// shared materials as content set them; GetMaterial and SetMaterialColor give this renderer its
/// own copy first (copy on write), so a colour change never reaches other objects.
class Renderer : public Behaviour {
public:
    std::vector<MaterialHandle> materials;
    /// Transparent renderers with a higher order draw later (on top).
    int sortingOrder = 0;

    /// The material drawn at `index` as it is now (the built-in default when there is none).
    const Material& sharedMaterial(int index = 0) const;
    /// This renderer's own, writable copy of material `index`, made on first use. An index past
    /// the end grows the list with the default material (with a warning in the log).
    Material& GetMaterial(int index = 0);
    /// Sets the colour of this renderer's own copy of material `index` (the cut face is index 1).
    void SetMaterialColor(int index, const Color& color);
    Color GetMaterialColor(int index = 0) const { return sharedMaterial(index).color; }
    /// True when material `index` is this renderer's own copy.
    bool ownsMaterial(int index) const;
    int materialCount() const { return static_cast<int>(materials.size()); }

    void OnEnable() override;
    void OnDisable() override;

private:
    // Own copies by index; an entry counts only while `materials` still holds it.
    std::vector<std::shared_ptr<Material>> instances_;
};

} // namespace engine
