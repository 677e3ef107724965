#pragma once

#include "ads/units/Ads.h"

#include "engine/sdk/AdMediation.h"

#include <array>
#include <atomic>
#include <mutex>

namespace floatfall {

/// An ad unit over the mediation SDK. It keeps its unit loaded: one load at a time, each started
/// through the main-thread dispatcher after the retry delay of the consecutive failures so far.
/// SDK events arrive on the SDK's worker thread; there the unit only changes its counters and
/// reports analytics, and every action meant for the game goes through the main-thread dispatcher.
class MediatedAd : public Ads {
public:
    static constexpr int RetryCount = 14;

    MediatedAd(std::string adUnitId, Type type);

    /// Keeps both actions for the SDK's later events (replacing those of an earlier show), then
    /// shows the advertisement when one is loaded.
    void Show(AdAction complete, AdAction fail) override;
    /// Schedules one load after GetRetryTime(retry) seconds of game time; nothing while a load is
    /// scheduled or under way.
    void Request() override;
    void Hide() override {}

    /// Entry `retryCount` of retryTimes; the last entry (600 s) past the end or for a negative count.
    double GetRetryTime(int retryCount) const;
    /// Loads again.
    void OnFailedToDisplayEvent(const std::string& adUnitId, int errorCode);
    void OnClickedEvent(const std::string& adUnitId);
    /// Hands `action` to the main-thread dispatcher to run without delay; an empty action is ignored.
    void Call(const AdAction& action);

    bool isRequesting() const { return requesting.load(); }
    int retryCount() const { return retry.load(); }

    /// Seconds before the next load after 0, 1, 2 … consecutive failures.
    const std::array<double, RetryCount> retryTimes;

protected:
    /// Registers the shared handlers for a full-screen kind's events: loaded, load failed, failed
    /// to display, hidden and displayed.
    void ListenTo(engine::sdk::FullscreenAdEvents& events);
    /// Starts one load with the SDK.
    virtual void OnRequest() = 0;
    /// Shows the loaded advertisement.
    virtual void OnShow() = 0;
    virtual void OnLoadedEvent(const std::string& adUnitId);
    /// Runs the stored failure action (main thread) and requests again.
    virtual void OnFailedEvent(const std::string& adUnitId, int errorCode);
    virtual void OnDisplayedEvent(const std::string&) {}
    /// The SDK's hidden event: loads the next advertisement at once.
    virtual void OnDismissedEvent(const std::string& adUnitId);
    /// Runs the stored success action (main thread).
    virtual void OnReceivedRewardEvent(const std::string& adUnitId, const engine::sdk::AdReward& reward);

    /// The actions of the last show; read on the SDK's thread, so only under actionsMutex.
    AdAction OnComplete;
    AdAction OnFail;
    std::mutex actionsMutex;

    std::atomic<bool> requesting{false};
    /// Consecutive load failures.
    std::atomic<int> retry{0};
};

} // namespace floatfall
