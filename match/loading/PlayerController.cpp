/*
 * Registers the type under its name, without fields of its own.
 */
#include "match/loading/PlayerController.h"

#include "engine/core/Reflection.h"

ENGINE_REGISTER_TYPE(floatfall::PlayerController, "PlayerController") {}
