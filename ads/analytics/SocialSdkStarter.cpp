#include "ads/analytics/SocialSdkStarter.h"

#include "engine/core/Reflection.h"
#include "engine/sdk/StartupServices.h"

namespace floatfall {

ENGINE_REGISTER_TYPE(SocialSdkStarter, "SocialSdkStarter") {
    type.Base<engine::Behaviour>();
}

void SocialSdkStarter::Awake() {
    ActivateOrInitialize();
}

void SocialSdkStarter::OnApplicationPause(bool paused) {
    if (!paused) ActivateOrInitialize();
}

void SocialSdkStarter::ActivateOrInitialize() {
    using engine::sdk::SocialNetwork;
    if (SocialNetwork::isInitialized())
        SocialNetwork::ActivateApp();
    else
        SocialNetwork::Init([] { SocialNetwork::ActivateApp(); });
}

} // namespace floatfall
