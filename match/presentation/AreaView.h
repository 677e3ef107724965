#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

#include <vector>

namespace floatfall {

/// The level-progress strip of the home screen: one marker per level of the current arena's block,
/// the passed ones marked, a pointer sliding onto the level to play, and the badges of this arena
/// and the next. Built once, on the first update after the scene loads.
class AreaView : public engine::Behaviour {
public:
    /// The markers made by Gen, in level order.
    std::vector<engine::Ref<engine::Image>> laps;
    /// One marker: an image with a text label among its descendants.
    engine::Ref<engine::GameObject> prefabs;
    /// Container of the markers; its layout lines them up.
    engine::Ref<engine::GameObject> parent;
    /// The pointer at the level to play.
    engine::Ref<engine::GameObject> location;
    engine::Ref<engine::Image> currentIcon;
    engine::Ref<engine::Image> nextIcon;
    /// Marker pictures of a level not yet passed and of a passed one.
    engine::Sprite empty;
    engine::Sprite pass;
    /// Label colours of a passed level and of one not yet passed.
    engine::Color active{1.f, 1.f, 1.f, 1.f};
    engine::Color disable{0.5f, 0.5f, 0.5f, 1.f};

    void Start() override;
    /// Builds the markers, marks the passed levels, shows the arena badges and places the pointer.
    void Gen();

private:
    engine::Routine DoRun();
};

} // namespace floatfall
