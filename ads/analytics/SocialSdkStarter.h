#pragma once

#include "engine/core/Component.h"

namespace floatfall {

/// Starts the social-network SDK and tells it about every activation of the app: when created and
/// whenever the app resumes (not when it pauses). Content: {"$type": "SocialSdkStarter"}.
class SocialSdkStarter : public engine::Behaviour {
public:
    void Awake() override;
    void OnApplicationPause(bool paused) override;

private:
    static void ActivateOrInitialize();
};

} // namespace floatfall
