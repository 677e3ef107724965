/*
 * Flies one icon to its target and reports back to its collector. Initialize stores the data and
 * starts MoveTo, which moves the object a step per frame until it is close enough.
 */
#include "match/presentation/ItemCollect.h"

#include "match/presentation/Collector.h"

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace floatfall {

ENGINE_REGISTER_TYPE(ItemCollect, "ItemCollect") {
    type.Field("image", &ItemCollect::image)
        .Field("collector", &ItemCollect::collector)
        .Field("icon", &ItemCollect::icon)
        .Field("target", &ItemCollect::target);
}

void ItemCollect::Initialize(Collector& owner, const engine::Sprite& picture,
                             const engine::Vector3& destination) {
    collector = engine::Ref<Collector>(&owner);
    icon = picture;
    target = destination;
    if (engine::Image* shown = image.get()) {
        shown->sprite = icon ? icon : owner.iconDefault;
        // Follows the sprite assignment because the native size comes from the picture.
        shown->SetNativeSize();
    }
    StartCoroutine(MoveTo(target));
}

// Taken by value so that the coroutine owns its copy across suspensions.
engine::Routine ItemCollect::MoveTo(engine::Vector3 destination) {
    // The random delay keeps items created together from setting off as one.
    co_await engine::Wait(engine::Random::Range(0.f, 0.5f));
    engine::Transform& self = transform();
    while (engine::Distance(self.position(), destination) > 0.1f) {
        Collector* owner = collector.get();
        // At speed 10 and a frame of 0.02 s the step is 0.2 units.
        const float step = (owner ? owner->moveSpeed : 0.f) * engine::Time::deltaTime();
        self.SetPosition(engine::MoveTowards(self.position(), destination, step));
        co_await engine::NextFrame();
    }
    // Stays last, since Remove destroys this object.
    if (Collector* owner = collector.get()) owner->Remove(*this);
}

} // namespace floatfall
