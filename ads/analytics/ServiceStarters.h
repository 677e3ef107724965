#pragma once

#include "engine/core/Component.h"

#include <string>

namespace floatfall {

/// Starts the analytics SDK with the key and options of its design when created. The SDK then
/// sends its buffered events by itself every `sendIntervalSeconds`, when asked, and when the app
/// goes to the background or quits.
/// Content: {"$type": "AnalyticsStarter", "apiKey": "", "sendIntervalSeconds": 60}.
class AnalyticsStarter : public engine::Behaviour {
public:
    std::string apiKey;
    float sendIntervalSeconds = 60.f;

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
};

/// Starts the install-attribution SDK with the key of its design when created.
/// Content: {"$type": "InstallAttributionStarter", "appKey": "", "debugLog": false}.
class InstallAttributionStarter : public engine::Behaviour {
public:
    std::string appKey;
    bool debugLog = false;

    void Awake() override;
};

} // namespace floatfall
