#include "ads/analytics/SocialSdkStarter.h"

#include "engine/core/Reflection.h"
#include "engine/sdk/StartupServices.h"

namespace floatfall {

ENGINE_REGISTER_TYPE(SocialSdkStarter, "SocialSdkStarter") {
    type.Base<engine::Behaviour>();
}

void SocialSdkStarter::Awake() {
    // A later scene's copy wakes before its services object is destroyed as a duplicate.
    if (instance) return;
    instance = this;
    ActivateOrInitialize();
}

void SocialSdkStarter::OnApplicationPause(bool paused) {
    if (!paused && instance.get() == this) ActivateOrInitialize();
}

void SocialSdkStarter::ActivateOrInitialize() {
    using engine::sdk::SocialNetwork;
    if (SocialNetwork::isInitialized())
        SocialNetwork::ActivateApp();
    else
        SocialNetwork::Init([] { SocialNetwork::ActivateApp(); });
}

} // namespace floatfall
