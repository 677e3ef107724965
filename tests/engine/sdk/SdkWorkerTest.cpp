#include "engine/sdk/AdMediation.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/SdkFrame.h"
#include "engine/sdk/SdkWorker.h"
#include "tests/support/EngineTest.h"

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/core/Time.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using engine::sdk::AdConfig;
using engine::sdk::AdMediation;
using engine::sdk::SdkWorker;

namespace {

class SdkWorkerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The worker's clock goes back to zero with every engine reset from now on.
        engine::sdk::SdkFrame::Install();
        SdkWorker::SetMode(SdkWorker::Mode::Lockstep);
    }
    // One test switches to free running, so the mode is put back even when that test stops early
    // on a failed ASSERT.
    void TearDown() override {
        SdkWorker::SetMode(SdkWorker::Mode::Lockstep);
        EngineTest::TearDown();
    }

    // The parse result is used without a check, so the text must be valid.
    static void Configure(const char* text, std::uint32_t seed, bool windowed = false) {
        std::string error;
        AdMediation::Configure(*AdConfig::Parse(text, error), seed, windowed);
    }

    /// The frame of every rewarded event over `frames` frames, with the stand-in loading again
    /// after each failure and showing each loaded video.
    static std::vector<std::string> RewardedStory(const char* ads, std::uint32_t seed, int frames) {
        // Starts each story with the worker's clock at zero; otherwise two runs with the same seed
        // would begin at different times and could not be compared.
        engine::Engine::Reset();
        Configure(ads, seed);
        std::mutex mutex;
        std::vector<std::string> story;
        // Listeners only raise these flags and the loop below makes the requests, so loads and
        // shows start at the beginning of a frame. Being atomic, the flags may be set from a
        // thread other than the loop's.
        std::atomic<bool> wantLoad{true}, wantShow{false};
        auto note = [&](const std::string& what) {
            std::lock_guard lock(mutex);
            story.push_back(std::to_string(engine::Time::frameCount()) + " " + what);
        };
        // A loaded video leads to a show, and a failed load, a failed display or a closed video
        // leads to the next load, so the cycle runs until the frames are used up.
        auto& events = AdMediation::Rewarded();
        events.loaded.Add([&](const std::string&) {
            note("loaded");
            wantShow = true;
        });
        events.loadFailed.Add([&](const std::string&, int) {
            note("failed");
            wantLoad = true;
        });
        events.displayed.Add([&](const std::string&) { note("displayed"); });
        events.displayFailed.Add([&](const std::string&, int) {
            note("display failed");
            wantLoad = true;
        });
        events.rewardReceived.Add([&](const std::string&, const engine::sdk::AdReward&) { note("reward"); });
        events.hidden.Add([&](const std::string&) {
            note("hidden");
            wantLoad = true;
        });
        for (int i = 0; i < frames; ++i) {
            // exchange reads and clears the flag in one step, so a request raised in between is
            // not lost.
            if (wantLoad.exchange(false)) AdMediation::LoadRewardedAd("r");
            if (wantShow.exchange(false)) AdMediation::ShowRewardedAd("r");
            engine::Engine::Tick(1.f / 30.f);
        }
        std::lock_guard lock(mutex);
        return story;
    }
};

} // namespace

TEST_F(SdkWorkerTest, JobsRunOnTheWorkerInDueOrder) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    // n is copied into the job because it is gone once this call returns; the two vectors outlive
    // the jobs and are taken by reference.
    auto job = [&](int n) {
        return [&, n] {
            order.push_back(n);
            threads.push_back(std::this_thread::get_id());
            EXPECT_TRUE(SdkWorker::isOnWorkerThread());
        };
    };
    // Posted first but due last. The other two are due at the same time and must run in the order
    // they were posted.
    SdkWorker::Post(job(3), 0.5);
    SdkWorker::Post(job(1), 0.0);
    SdkWorker::Post(job(2), 0.0);
    SdkWorker::Advance(0.25);
    EXPECT_EQ(order, (std::vector<int>{1, 2})) << "lockstep: done when Advance returns";
    // The clock goes from 0.25 to 0.75 and passes job 3's due time of 0.5.
    SdkWorker::Advance(0.5);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    for (std::thread::id id : threads)
        EXPECT_NE(id, mainThread);
    EXPECT_FALSE(SdkWorker::isOnWorkerThread());
}

TEST_F(SdkWorkerTest, SameSeedSameFramesDifferentSeedDifferentRun) {
    const char* realistic = "fill=0.6,latency=1.5,display-fail=0.2,watch=early";
    // 1800 frames of 1/30 s make one minute of play.
    const auto first = RewardedStory(realistic, 11u, 60 * 30);
    const auto again = RewardedStory(realistic, 11u, 60 * 30);
    const auto other = RewardedStory(realistic, 12u, 60 * 30);
    // Makes sure the stories have enough events for the comparisons below to mean something. Each
    // entry includes its frame number, so equal stories agree in timing as well as in order.
    ASSERT_GE(first.size(), 6u);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

TEST_F(SdkWorkerTest, WatchModesEndHeadlessShows) {
    const struct {
        const char* ads;
        std::vector<std::string> events;
    } cases[] = {
        {"always", {"loaded", "displayed", "reward", "hidden"}},
        {"always,watch=early", {"loaded", "displayed", "hidden"}},
        {"always,watch=fail", {"loaded", "display failed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ads);
        std::vector<std::string> events;
        // 480 frames make 16 s, enough for one 15-second video to finish. Cutting after the first
        // space turns "12 display failed" into "display failed".
        for (const std::string& line : RewardedStory(c.ads, 1u, 30 * 16))
            events.push_back(line.substr(line.find(' ') + 1));
        // The cycle loads again after its last event, so the story is cut to the expected length;
        // std::min keeps a story that is too short from being padded with empty entries.
        events.resize(std::min(events.size(), c.events.size()));
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(SdkWorkerTest, InAWindowThePlayerClosesTheVideoAndOnlyAWatchedOnePays) {
    // The video runs 15 s, so closing after 3 s pays nothing and closing after 16 s pays once.
    const struct {
        float closeAfterSeconds;
        int rewards;
    } cases[] = {{3.f, 0}, {16.f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.closeAfterSeconds);
        engine::Engine::Reset();
        // The worker now runs at its own pace, so the loops below wait for a result instead of
        // counting on a fixed number of frames.
        SdkWorker::SetMode(SdkWorker::Mode::FreeRunning);
        Configure("always", 1u, true);
        std::atomic<int> rewards{0}, hidden{0};
        AdMediation::Rewarded().rewardReceived.Add(
            [&](const std::string&, const engine::sdk::AdReward&) { ++rewards; });
        AdMediation::Rewarded().hidden.Add([&](const std::string&) { ++hidden; });
        AdMediation::LoadRewardedAd("r");
        while (!AdMediation::IsRewardedAdReady("r"))
            Frames(1);
        AdMediation::ShowRewardedAd("r");
        // 3 s become 90 frames and 16 s become 480. The time left must follow these frames: 15 - 3
        // gives 12, and 15 - 16 is held at 0. The tolerance covers the rounding of many added
        // steps.
        Frames(static_cast<int>(c.closeAfterSeconds * 30), 1.f / 30.f);
        ASSERT_TRUE(AdMediation::Shown()) << "nobody closed it yet";
        EXPECT_NEAR(AdMediation::Shown()->remainingSeconds, std::max(0.0, 15.0 - c.closeAfterSeconds), 1e-4);
        AdMediation::CloseShown();
        // The reward comes before hidden, so once hidden has arrived the number of rewards is
        // final.
        while (hidden.load() == 0)
            Frames(1);
        EXPECT_EQ(rewards.load(), c.rewards);
        EXPECT_FALSE(AdMediation::Shown());
    }
}

TEST_F(SdkWorkerTest, TheCloseButtonTakesTheTapAndNothingUnderTheAdSeesIt) {
    Configure("always", 1u, true);
    std::atomic<int> hidden{0};
    AdMediation::Interstitial().hidden.Add([&](const std::string&) { ++hidden; });
    AdMediation::LoadInterstitial("i");
    Frames(2);
    AdMediation::ShowInterstitial("i");
    Frames(2);
    ASSERT_TRUE(AdMediation::Shown());
    // The same layout function gives the position of the cross for the current screen size, so the
    // tap follows the layout if it changes.
    const auto layout = engine::sdk::AdOverlayLayout::For(static_cast<float>(engine::Screen::width()),
                                                          static_cast<float>(engine::Screen::height()),
                                                          engine::sdk::BannerPosition::BottomCenter);
    engine::ScriptedInput::Activate();
    // A tap in the middle of the advertisement closes nothing and reaches nothing.
    engine::ScriptedInput::Tap({engine::Screen::width() / 2.f, engine::Screen::height() / 2.f});
    // A tap can last more than one frame, so touches are added up over three frames and the sum
    // must stay 0.
    int touchesSeen = 0;
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        touchesSeen += engine::Input::touchCount();
    }
    EXPECT_TRUE(AdMediation::Shown());
    EXPECT_EQ(touchesSeen, 0);
    // A tap on the cross closes it.
    engine::ScriptedInput::Tap(layout.closeCentre);
    Frames(3);
    // Scripted input is switched off before the last checks, so it does not stay active if one of
    // them fails.
    engine::ScriptedInput::Deactivate();
    EXPECT_FALSE(AdMediation::Shown());
    // Exactly one hidden event for the two taps, so the tap on the cross closed the advertisement
    // once and the one in the middle did not.
    EXPECT_EQ(hidden.load(), 1);
}
