#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>

namespace engine {

/// A soft dark disc on the ground under the object: a cheap shadow for characters. The ground is
/// the nearest surface straight below among the mesh renderers tagged `groundTag`; the disc fades
/// out as the object rises toward `maxDistance` and is not drawn above it.
class BlobShadow : public Behaviour {
public:
    /// Disc radius in world units.
    float radius = 0.5f;
    /// Darkness right under the object (0..1).
    float opacity = 0.45f;
    float maxDistance = 6.f;
    std::string groundTag = "Ground";

    struct Placement {
        Vector3 point{0.f};
        Vector3 normal{0.f, 1.f, 0.f};
        /// Darkness after the fade with height.
        float opacity = 0.f;
    };
    /// Where the disc lies now; false when there is no ground below within `maxDistance`.
    bool FindPlacement(Placement& placement) const;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
