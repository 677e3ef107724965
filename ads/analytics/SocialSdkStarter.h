#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace floatfall {

/// Starts the social-network SDK and tells it about every activation of the app: once at launch
/// and whenever the app resumes (not when it pauses). Every scene carries one inside its services;
/// only the first of the process speaks, so a scene load is never counted as an activation.
/// Content: {"$type": "SocialSdkStarter"}.
class SocialSdkStarter : public engine::Behaviour {
public:
    void Awake() override;
    void OnApplicationPause(bool paused) override;

private:
    static void ActivateOrInitialize();

    static inline engine::Ref<SocialSdkStarter> instance;
};

} // namespace floatfall
