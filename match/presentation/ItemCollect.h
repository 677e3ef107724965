#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace floatfall {

class Collector;

/// One flying item of the collect effect: waits a moment, flies straight to its target and tells
/// its collector when it is there.
class ItemCollect : public engine::Behaviour {
public:
    engine::Ref<engine::Image> image;
    engine::Ref<Collector> collector;
    engine::Sprite icon;
    /// World position to fly to.
    engine::Vector3 target{0.f};

    /// Shows `icon` (the collector's default without one) at its native size and starts flying.
    void Initialize(Collector& owner, const engine::Sprite& picture, const engine::Vector3& destination);

private:
    engine::Routine MoveTo(engine::Vector3 destination);
};

} // namespace floatfall
