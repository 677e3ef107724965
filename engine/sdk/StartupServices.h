#pragma once

#include <functional>
#include <string>

namespace engine::sdk {

/// The social-network SDK's stand-in: initialisation completes on the SDK worker thread a moment
/// later; each app activation is recorded in the engine's analytics file ("social_app_activated").
/// Thread-safe.
class SocialNetwork {
public:
    static constexpr const char* ActivationEvent = "social_app_activated";
    static constexpr double InitSeconds = 0.1;

    static bool isInitialized();
    /// Starts the SDK; `completion` runs on the worker once it is ready (also when it already was).
    static void Init(std::function<void()> completion);
    static void ActivateApp();
    static int activationCount();
    static void Reset();
};

/// The install-attribution SDK's stand-in: started once by its start-up component with the
/// application's key; the start completes on the worker thread and is recorded in the engine's
/// analytics file ("attribution_started"). The key is never written anywhere.
class InstallAttribution {
public:
    static constexpr const char* StartEvent = "attribution_started";
    static constexpr double StartSeconds = 0.2;

    /// Nothing when already started or starting.
    static void Start(const std::string& appKey, bool debugLog, std::function<void()> completion);
    static bool isStarted();
    static void Reset();
};

} // namespace engine::sdk
