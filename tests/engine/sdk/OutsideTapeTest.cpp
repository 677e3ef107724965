#include "engine/sdk/AdMediation.h"
#include "engine/sdk/OutsideTape.h"
#include "engine/sdk/SdkFrame.h"
#include "engine/sdk/SdkWorker.h"
#include "tests/support/EngineTest.h"

#include "engine/core/Engine.h"

#include <atomic>
#include <string>
#include <vector>

using engine::sdk::AdConfig;
using engine::sdk::AdHappening;
using engine::sdk::AdMediation;
using engine::sdk::OutsideTape;

namespace {

class OutsideTapeTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::sdk::SdkFrame::Install();
        engine::sdk::SdkWorker::SetMode(engine::sdk::SdkWorker::Mode::Lockstep);
        std::string error;
        AdMediation::Configure(*AdConfig::Parse("always", error), 1u, false);
        AdMediation::Rewarded().loaded.Add([this](const std::string&) { ++loaded; });
    }
    std::atomic<int> loaded{0};
};

} // namespace

TEST_F(OutsideTapeTest, RecordsWhatTheGameHeardAndReplaysItWithoutTheStandIn) {
    // Recording: a load that succeeds, heard in the frame after it was asked for.
    OutsideTape::Record();
    AdMediation::LoadRewardedAd("r");
    engine::Engine::Tick(1.f / 60.f);
    const bool readyThen = AdMediation::IsRewardedAdReady("r");
    const OutsideTape::Frame frame = OutsideTape::TakeFrame();
    ASSERT_EQ(frame.events.size(), 1u);
    EXPECT_EQ(frame.events[0].what, AdHappening::What::Loaded);
    ASSERT_EQ(frame.answers.size(), 1u);
    EXPECT_TRUE(readyThen);
    EXPECT_EQ(loaded, 1);

    // Replaying: the stand-in is asked for nothing; the game hears the recorded event in its frame
    // and gets the recorded answer, then the latest one for a question the recording never asked.
    engine::Engine::Reset();
    AdMediation::Rewarded().loaded.Add([this](const std::string&) { ++loaded; });
    loaded = 0;
    OutsideTape::Replay();
    AdMediation::LoadRewardedAd("r"); // the recording already holds what this load brought
    OutsideTape::Feed(frame);
    engine::Engine::Tick(1.f / 60.f);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(AdMediation::loadCount(), 0);
    EXPECT_TRUE(AdMediation::IsRewardedAdReady("r"));
    EXPECT_TRUE(AdMediation::IsRewardedAdReady("r"));
    EXPECT_FALSE(AdMediation::IsInterstitialReady("i"));
    OutsideTape::Stop();
}
