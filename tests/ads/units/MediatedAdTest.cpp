#include "ads/units/MediatedBanner.h"
#include "ads/units/MediatedInterstitial.h"
#include "ads/units/MediatedRewarded.h"
#include "tests/ads/AdsTest.h"

#include "engine/core/Time.h"

#include <functional>
#include <memory>
#include <thread>
#include <vector>

using adstest::AdsTest;
using engine::sdk::AdMediation;
using floatfall::MediatedAd;
using floatfall::MediatedBanner;
using floatfall::MediatedInterstitial;
using floatfall::MediatedRewarded;

namespace {

constexpr float Third = 1.f / 3.f;

/// A unit whose loads cannot even start.
class BrokenUnit : public MediatedAd {
public:
    BrokenUnit() : MediatedAd("broken", Type::Rewarded) {}
    void Initialize() override { Request(); }
    void Destroy() override {}
    bool IsLoaded() override { return false; }
    int attempts = 0;

protected:
    void OnRequest() override {
        ++attempts;
        throw std::runtime_error("no SDK");
    }
    void OnShow() override {}
};

// Listeners of every ad event the SDK raises.
int ListenerCount() {
    int count =
        AdMediation::Banner().loaded.listenerCount() + AdMediation::Banner().loadFailed.listenerCount();
    for (engine::sdk::FullscreenAdEvents* events : {&AdMediation::Interstitial(), &AdMediation::Rewarded()})
        count += events->loaded.listenerCount() + events->loadFailed.listenerCount() +
                 events->displayFailed.listenerCount() + events->displayed.listenerCount() +
                 events->clicked.listenerCount() + events->hidden.listenerCount() +
                 events->rewardReceived.listenerCount();
    return count;
}

} // namespace

TEST(MediatedAdRetry, DelayForEachFailureCount) {
    MediatedRewarded unit("r");
    const std::vector<std::pair<int, double>> cases = {
        {-1, 600}, {0, 0},   {1, 2},    {2, 5},    {3, 10},   {4, 20},   {5, 60},   {6, 60},   {7, 120},
        {8, 120},  {9, 240}, {10, 240}, {11, 400}, {12, 400}, {13, 600}, {14, 600}, {15, 600}, {100, 600}};
    for (const auto& [retry, seconds] : cases)
        EXPECT_EQ(unit.GetRetryTime(retry), seconds) << "retry " << retry;
}

TEST_F(AdsTest, ConsecutiveLoadFailuresWaitTheRetryScheduleInRealTime) {
    // The schedule runs the same while the game is frozen (a revive popup waiting for a video).
    for (float timeScale : {1.f, 0.f}) {
        SCOPED_TRACE(timeScale > 0.f ? "running" : "frozen");
        TearDown();
        SetUp();
        ConfigureAds("none");
        engine::Time::SetTimeScale(timeScale);
        MediatedRewarded unit("rewarded");
        unit.Initialize();
        // Note the real time of every load the SDK is asked for.
        std::vector<double> loadTimes;
        int seen = 0;
        while (loadTimes.size() < 16 && engine::Time::unscaledTime() < 4000.f) {
            Frames(1, Third);
            if (AdMediation::loadCount() != seen) {
                seen = AdMediation::loadCount();
                loadTimes.push_back(engine::Time::unscaledTimeAsDouble());
            }
        }
        ASSERT_EQ(loadTimes.size(), 16u);
        const double expected[] = {2, 5, 10, 20, 60, 60, 120, 120, 240, 240, 400, 400, 600, 600, 600};
        for (std::size_t i = 1; i < loadTimes.size(); ++i) {
            const double gap = loadTimes[i] - loadTimes[i - 1];
            // The failure itself arrives a frame after the load; the next load starts a frame later.
            EXPECT_GE(gap, expected[i - 1]) << "after failure " << i;
            EXPECT_LE(gap, expected[i - 1] + 3 * Third) << "after failure " << i;
        }
        EXPECT_EQ(unit.retryCount(), 15);
    }
}

TEST_F(AdsTest, RequestWhileALoadIsScheduledIsIgnored) {
    ConfigureAds("none");
    MediatedRewarded unit("rewarded");
    unit.Initialize();
    Frames(3);
    ASSERT_EQ(AdMediation::loadCount(), 1);
    ASSERT_TRUE(unit.isRequesting()) << "the retry after the first failure is scheduled";
    // Asking again while the 2 s retry waits changes nothing.
    unit.Request();
    unit.Request();
    Frames(60 * 3);
    EXPECT_EQ(AdMediation::loadCount(), 2);
    EXPECT_EQ(unit.retryCount(), 2);
}

TEST_F(AdsTest, AFailedLoadStartStopsTheRetries) {
    BrokenUnit unit;
    unit.Initialize();
    Frames(2);
    EXPECT_EQ(unit.attempts, 1);
    EXPECT_FALSE(unit.isRequesting());
    Frames(60 * 10);
    EXPECT_EQ(unit.attempts, 1) << "nothing schedules a new load";
    unit.Request();
    Frames(2);
    EXPECT_EQ(unit.attempts, 2);
}

TEST_F(AdsTest, ADestroyedUnitHearsNoEventAndStartsNoScheduledLoad) {
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<MediatedAd>()>>> kinds = {
        {"banner", [] { return std::make_unique<MediatedBanner>("b"); }},
        {"interstitial", [] { return std::make_unique<MediatedInterstitial>("i"); }},
        {"rewarded", [] { return std::make_unique<MediatedRewarded>("r"); }},
    };
    ConfigureAds("none");
    for (const auto& [name, make] : kinds) {
        SCOPED_TRACE(name);
        std::unique_ptr<MediatedAd> unit = make();
        unit->Initialize();
        Frames(3);
        ASSERT_TRUE(unit->isRequesting()) << "the retry after the first failure is scheduled";
        const int loads = AdMediation::loadCount();
        unit.reset();
        EXPECT_EQ(ListenerCount(), 0);
        Frames(60 * 3);
        EXPECT_EQ(AdMediation::loadCount(), loads) << "the retry went with the unit";
    }
}

TEST_F(AdsTest, FailureActionOfTheLastShowRunsOncePerFailedReload) {
    MediatedRewarded unit("rewarded");
    unit.Initialize();
    Frames(3);
    ASSERT_TRUE(unit.IsLoaded());
    // From now on every load fails and the video is closed early.
    ConfigureAds("none,watch=early");
    int firstFails = 0, secondFails = 0, completes = 0;
    unit.Show([&] { ++completes; }, [&] { ++firstFails; });
    // Closed at 6 s; the reload fails at once, the retries 2 s and 5 s later (8 s, 13 s).
    Frames(60 * 14);
    EXPECT_EQ(firstFails, 3);
    EXPECT_EQ(completes, 0) << "closing early pays nothing";
    // A show with nothing loaded only replaces the stored actions.
    unit.Show([&] { ++completes; }, [&] { ++secondFails; });
    // The next retry, 10 s later (23 s), runs the new failure action only.
    Frames(60 * 11);
    EXPECT_EQ(firstFails, 3);
    EXPECT_EQ(secondFails, 1);
}

TEST_F(AdsTest, SdkEventsArriveOnTheWorkerAndActionsRunOnTheMainThread) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> eventThreads;
    std::mutex eventThreadsMutex;
    auto note = [&] {
        std::lock_guard lock(eventThreadsMutex);
        eventThreads.push_back(std::this_thread::get_id());
    };
    AdMediation::Rewarded().loaded.Add([&](const std::string&) { note(); });
    AdMediation::Rewarded().rewardReceived.Add(
        [&](const std::string&, const engine::sdk::AdReward&) { note(); });
    MediatedRewarded unit("rewarded");
    unit.Initialize();
    Frames(3);
    std::thread::id completeThread;
    int completes = 0;
    unit.Show(
        [&] {
            completeThread = std::this_thread::get_id();
            ++completes;
        },
        {});
    Frames(60 * 16);
    ASSERT_EQ(completes, 1);
    EXPECT_EQ(completeThread, mainThread);
    std::lock_guard lock(eventThreadsMutex);
    ASSERT_GE(eventThreads.size(), 2u);
    for (std::thread::id id : eventThreads)
        EXPECT_NE(id, mainThread);
}

TEST_F(AdsTest, FreeRunningEventsNeverReachGameCodeOffTheMainThread) {
    // The window's mode: the worker delivers each event as soon as it is due, while frames go on.
    engine::sdk::SdkWorker::SetMode(engine::sdk::SdkWorker::Mode::FreeRunning);
    ConfigureAds("fill=0.5,latency=0.05,display-fail=0.2,watch=full");
    const std::thread::id mainThread = std::this_thread::get_id();
    MediatedRewarded unit("rewarded");
    unit.Initialize();
    int shows = 0, completes = 0, fails = 0, offMain = 0;
    // How far the worker gets per frame depends on the machine: play until both outcomes were seen.
    for (int frame = 0; frame < 200000 && (completes < 3 || fails < 1); ++frame) {
        if (unit.IsLoaded()) {
            ++shows;
            unit.Show(
                [&] {
                    ++completes;
                    offMain += std::this_thread::get_id() != mainThread;
                },
                [&] {
                    ++fails;
                    offMain += std::this_thread::get_id() != mainThread;
                });
        }
        Frames(1, 0.1f);
        std::this_thread::yield();
    }
    engine::sdk::SdkWorker::SetMode(engine::sdk::SdkWorker::Mode::Lockstep);
    EXPECT_GE(completes, 3);
    EXPECT_GE(fails, 1);
    EXPECT_LE(completes, shows);
    EXPECT_EQ(offMain, 0);
}
