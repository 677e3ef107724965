#include "app/FreshMatch.h"

#include "engine/navigation/NavMesh.h"
#include "engine/physics/Physics.h"

namespace floatfall {

void ForgetWhatCameBefore() {
    engine::NavMesh::ForgetHistory();
    engine::Physics::ForgetHistory();
}

} // namespace floatfall
