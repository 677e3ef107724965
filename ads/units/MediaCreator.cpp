/*
 * Gives a scene a way to start the ad facade without an AdsCenter.
 */
#include "ads/units/MediaCreator.h"

#include "ads/units/Media.h"

#include "engine/core/Reflection.h"

namespace floatfall {

ENGINE_REGISTER_TYPE(MediaCreator, "MediaCreator") {
    type.Base<engine::Behaviour>();
}

void MediaCreator::Awake() {
    Media::Initialize();
}

} // namespace floatfall
