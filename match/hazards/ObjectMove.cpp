/*
 * Steps the object's local position by a displacement computed once in Start, so a later change to
 * moveSpeed has no effect on its own.
 */
#include "match/hazards/ObjectMove.h"

#include "engine/core/Destroy.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace floatfall {

ENGINE_REGISTER_TYPE(ObjectMove, "ObjectMove") {
    type.Field("minX", &ObjectMove::minX)
        .Field("maxX", &ObjectMove::maxX)
        .Field("moveSpeed", &ObjectMove::moveSpeed)
        .Field("destroy", &ObjectMove::destroy)
        .Field("offset", &ObjectMove::offset);
}

void ObjectMove::Start() {
    offset = engine::Vec3::right * moveSpeed * engine::Time::fixedDeltaTime();
}

void ObjectMove::FixedUpdate() {
    engine::Transform& t = transform();
    engine::Vector3 p = t.localPosition() - offset;
    // Overshoot is dropped: with minX -10, maxX 10 and a step of 0.3, a move from -9.8 to -10.1
    // lands on exactly 10.
    if (p.x <= minX) {
        p.x = maxX;
        if (destroy) engine::Destroy(&gameObject());
    }
    t.SetLocalPosition(p);
}

} // namespace floatfall
