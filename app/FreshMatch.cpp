/*
 * Clears the history that navigation, physics and tweens keep in static services shared between
 * matches.
 */
#include "app/FreshMatch.h"

#include "engine/navigation/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"

namespace floatfall {

void ForgetWhatCameBefore() {
    engine::NavMesh::ForgetHistory();
    engine::Physics::ForgetHistory();
    engine::Tweens::ForgetHistory();
}

} // namespace floatfall
