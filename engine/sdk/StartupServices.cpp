/*
 * Imitates the start-up of two SDKs by posting delayed jobs to SdkWorker. Each job first sets its
 * service's ready flag and then calls the completion, so the completion already sees the service
 * as ready. The flags and the counter are atomic because the worker writes what other threads
 * read.
 */
#include "engine/sdk/StartupServices.h"

#include "engine/core/Log.h"
#include "engine/sdk/AnalyticsService.h"
#include "engine/sdk/SdkFrame.h"
#include "engine/sdk/SdkWorker.h"

#include <atomic>
#include <exception>

namespace engine::sdk {
namespace {

std::atomic<bool> socialInitialized{false};
std::atomic<int> activations{0};
std::atomic<bool> attributionStarting{false};
std::atomic<bool> attributionStarted{false};

// The services record into the engine's analytics on their own; a failing recorder is their
// problem, never the caller's.
void Record(const std::string& name, const AnalyticsParams& params = {}) {
    try {
        EngineAnalytics::CustomEvent(name, params);
    } catch (const std::exception&) {
    }
}

} // namespace

bool SocialNetwork::isInitialized() {
    return socialInitialized.load();
}

// Repeated calls each post a job, so each completion runs after its own delay.
void SocialNetwork::Init(std::function<void()> completion) {
    SdkFrame::Install();
    SdkWorker::Post(
        [completion = std::move(completion)] {
            socialInitialized.store(true);
            if (completion) completion();
        },
        InitSeconds);
}

void SocialNetwork::ActivateApp() {
    if (!isInitialized()) {
        Log::Warning("social network: app activation before the SDK is initialised is dropped");
        return;
    }
    ++activations;
    Record(ActivationEvent);
}

int SocialNetwork::activationCount() {
    return activations.load();
}

// Clears the flags only; an Init job still queued sets socialInitialized again unless
// SdkWorker::Clear drops it.
void SocialNetwork::Reset() {
    socialInitialized.store(false);
    activations.store(0);
}

void InstallAttribution::Start(const std::string& appKey, bool debugLog, std::function<void()> completion) {
    // The exchange lets just one caller through, even when two threads race; later callers'
    // completions are not kept.
    if (attributionStarting.exchange(true)) return;
    SdkFrame::Install();
    // Only whether a key was given travels into the job, not its text.
    const bool hasKey = !appKey.empty();
    SdkWorker::Post(
        [hasKey, debugLog, completion = std::move(completion)] {
            attributionStarted.store(true);
            Record(StartEvent, {{"has_key", hasKey ? 1 : 0}, {"debug_log", debugLog ? 1 : 0}});
            if (completion) completion();
        },
        StartSeconds);
}

bool InstallAttribution::isStarted() {
    return attributionStarted.load();
}

void InstallAttribution::Reset() {
    attributionStarting.store(false);
    attributionStarted.store(false);
}

} // namespace engine::sdk
