/*
 * Registers the manager without fields and leaves finding its instance to the framework's
 * ManagerInstance helper.
 */
#include "match/loading/PlayerManager.h"

#include "framework/manager/GameManager.h"

#include "engine/core/Reflection.h"

ENGINE_REGISTER_TYPE(floatfall::PlayerManager, "PlayerManager") {}

namespace floatfall {

PlayerManager* PlayerManager::Instance() {
    return tarvix::common::ManagerInstance<PlayerManager>::Instance();
}

} // namespace floatfall
