/*
 * Runs the load cycle shared by the mediated units. Request schedules OnRequest after a delay; the
 * SDK then answers with a loaded event, which resets the failure count, or a failed event, which
 * raises it and requests again. A hidden advertisement or a failed display also requests the next
 * one. Atomics guard the counters and a mutex guards the actions, since the SDK's thread and the
 * main thread both use them.
 */
#include "ads/units/MediatedAd.h"

#include "engine/core/MainThreadDispatcher.h"

namespace floatfall {

const char* Ads::TypeName(Type type) {
    switch (type) {
    case Type::Rewarded:
        return "Rewarded";
    case Type::Interstitial:
        return "Interstitial";
    case Type::Banner:
        return "Banner";
    case Type::Native:
        return "Native";
    }
    return "Unknown";
}

// Keep exactly RetryCount entries: a shorter list would still compile, with zeros filling the end,
// and the longest waits would become no wait at all.
MediatedAd::MediatedAd(std::string adUnitId, Type type)
    : Ads(std::move(adUnitId), type), retryTimes{0, 2, 5, 10, 20, 60, 60, 120, 120, 240, 240, 400, 400, 600} {
}

double MediatedAd::GetRetryTime(int retryCount) const {
    if (retryCount < 0 || retryCount >= RetryCount) return retryTimes.back();
    return retryTimes[static_cast<std::size_t>(retryCount)];
}

void MediatedAd::Show(AdAction complete, AdAction fail) {
    {
        // The actions are stored before OnShow, because the SDK's thread may raise events as soon
        // as the advertisement appears.
        std::lock_guard lock(actionsMutex);
        OnComplete = std::move(complete);
        OnFail = std::move(fail);
    }
    if (IsLoaded()) OnShow();
}

void MediatedAd::Request() {
    // Setting and testing in one step lets only one of two simultaneous callers schedule a load.
    // The flag stays set until the load succeeds, fails or throws on starting.
    if (requesting.exchange(true)) return;
    const double delay = GetRetryTime(retry.load());
    // Real time: a unit that failed while the match is frozen (the revive popup) must still get an
    // advertisement back to that player.
    engine::MainThreadDispatcher::EnqueueRealTime(
        [this, unit = std::weak_ptr<const bool>(alive)] {
            // Checked before any member is touched, since the unit may have been destroyed during
            // the delay.
            if (unit.expired()) return;
            try {
                OnRequest();
            } catch (...) {
                // No new load is scheduled: a dismissal or a display failure requests again.
                requesting.store(false);
            }
        },
        static_cast<float>(delay));
}

// Clicks and rewards are not subscribed here; a unit that needs them must listen for them itself.
void MediatedAd::ListenTo(engine::sdk::FullscreenAdEvents& events) {
    Listen(events.loaded, [this](const std::string& id) { OnLoadedEvent(id); });
    Listen(events.loadFailed, [this](const std::string& id, int code) { OnFailedEvent(id, code); });
    Listen(events.displayFailed,
           [this](const std::string& id, int code) { OnFailedToDisplayEvent(id, code); });
    Listen(events.hidden, [this](const std::string& id) { OnDismissedEvent(id); });
    Listen(events.displayed, [this](const std::string& id) { OnDisplayedEvent(id); });
}

void MediatedAd::OnLoadedEvent(const std::string&) {
    retry.store(0);
    requesting.store(false);
}

void MediatedAd::OnFailedEvent(const std::string&, int) {
    // The flag must be cleared and the count raised before Request: a set flag would make it
    // return at once, and the count picks the delay. The first failure makes retry 1 and waits 2
    // seconds, the second waits 5, and from the thirteenth on the wait is 600.
    requesting.store(false);
    ++retry;
    AdAction fail;
    {
        std::lock_guard lock(actionsMutex);
        fail = OnFail;
    }
    Call(fail);
    Request();
}

void MediatedAd::OnFailedToDisplayEvent(const std::string&, int) {
    Request();
}

void MediatedAd::OnClickedEvent(const std::string&) {}

void MediatedAd::OnDismissedEvent(const std::string&) {
    Request();
}

void MediatedAd::OnReceivedRewardEvent(const std::string&, const engine::sdk::AdReward&) {
    AdAction complete;
    {
        std::lock_guard lock(actionsMutex);
        // Copied under the lock and used outside it, so the mutex is not held while the dispatcher
        // is called.
        complete = OnComplete;
    }
    Call(complete);
}

void MediatedAd::Call(const AdAction& action) {
    if (action) engine::MainThreadDispatcher::Enqueue(action);
}

} // namespace floatfall
