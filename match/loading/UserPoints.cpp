/*
 * Exposes the bot points and the player's start as named, registered fields.
 */
#include "match/loading/UserPoints.h"

#include "engine/core/Reflection.h"

ENGINE_REGISTER_TYPE(floatfall::UserPoints, "UserPoints") {
    using floatfall::UserPoints;
    type.Field("points", &UserPoints::points).Field("playerPoint", &UserPoints::playerPoint);
}
