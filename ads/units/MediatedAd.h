#pragma once

#include "ads/units/Ads.h"

#include "engine/sdk/AdMediation.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>

namespace floatfall {

/// An ad unit over the mediation SDK. It keeps its unit loaded: one load at a time, each started
/// through the main-thread dispatcher after the retry delay (real time) of the consecutive
/// failures so far.
/// SDK events arrive on the SDK's worker thread; there the unit only changes its counters and
/// reports analytics, and every action meant for the game goes through the main-thread dispatcher.
/// A unit may be destroyed while the worker raises events: every concrete unit calls StopListening
/// first thing in its destructor, and a load it scheduled and has not started is dropped.
class MediatedAd : public Ads {
public:
    static constexpr int RetryCount = 14;

    MediatedAd(std::string adUnitId, Type type);
    ~MediatedAd() override { StopListening(); }

    /// Keeps both actions for the SDK's later events (replacing those of an earlier show), then
    /// shows the advertisement when one is loaded.
    void Show(AdAction complete, AdAction fail) override;
    /// Schedules one load after GetRetryTime(retry) seconds of real time; nothing while a load is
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
    /// Adds a listener that lives as long as the unit listens.
    template <class... Args, class F> void Listen(engine::sdk::SdkEvent<Args...>& event, F&& listener) {
        subscriptions.Add(event, std::forward<F>(listener));
    }
    /// Drops every listener; returns once none runs on the worker. Called before the concrete
    /// unit's members and overrides go away, since a listener calls them.
    void StopListening() { subscriptions.RemoveAll(); }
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

private:
    engine::sdk::SdkSubscriptions subscriptions;
    /// Expires with the unit: a scheduled load outlives a unit destroyed before it starts.
    std::shared_ptr<const bool> alive = std::make_shared<const bool>(true);
};

} // namespace floatfall
