/*
 * Registers the DataAsset base type, which ResourceCache looks up to check asset types.
 */
#include "engine/content/DataAsset.h"

#include "engine/core/Reflection.h"

ENGINE_REGISTER_TYPE(engine::DataAsset, "DataAsset") {}
