/*
 * Registers the fields of the arena record with the reflection system, each under the same name as
 * its member; a field left out of the chain is not registered.
 */
#include "match/resources/MapData.h"

#include "engine/core/Reflection.h"
#include "engine/render/MaterialLibrary.h"

ENGINE_REGISTER_TYPE(floatfall::MapData, "MapData") {
    using floatfall::MapData;
    type.Field("type", &MapData::type)
        .Field("icon", &MapData::icon)
        .Field("model", &MapData::model)
        .Field("fogEnable", &MapData::fogEnable)
        .Field("fogColor", &MapData::fogColor)
        .Field("start", &MapData::start)
        .Field("end", &MapData::end)
        .Field("skybox", &MapData::skybox)
        .Field("index", &MapData::index);
}
