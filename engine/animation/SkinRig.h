#pragma once

#include "engine/animation/SkinPose.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <array>
#include <string_view>

namespace engine {

/// The posed parts of one skin and their rest poses. Parts are found by name among the
/// descendants of the skin's root; a skin may lack any of them. The rig owns the local pose of
/// each part it found: other code moves the skin's root or a parent, not the parts.
class SkinRig {
public:
    /// Finds each named part below `root` (depth first, the first match wins) and takes its
    /// current local pose as its rest pose.
    void Bind(Transform& root, const std::array<std::string_view, SkinPartCount>& names);
    /// Sets every bound part that still exists to its rest pose displaced by `pose`.
    void Apply(const SkinPose& pose);
    /// Null when the part was not found or has been destroyed.
    Transform* part(SkinPart p) const;
    int boundCount() const;
    bool bound() const { return bound_; }

private:
    struct Part {
        Ref<GameObject> object;
        Vector3 restPosition{0.f};
        Quaternion restRotation{QuaternionIdentity};
        Vector3 restScale{1.f};
    };
    std::array<Part, SkinPartCount> parts_{};
    bool bound_ = false;
};

} // namespace engine
