#include "ads/analytics/Analytics.h"
#include "ads/analytics/ServiceStarters.h"
#include "ads/analytics/SocialSdkStarter.h"
#include "tests/ads/AdsTest.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/sdk/StartupServices.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using ir::Analytics;
using Lines = std::vector<std::string>;

namespace {

/// Analytics with a data directory of its own, so the JSON-lines files can be read back.
class AnalyticsTest : public adstest::AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("floatfall-analytics-" + std::to_string(getpid()) + "-" + info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::Application::SetPersistentDataPath(dir.string());
    }
    void TearDown() override {
        engine::sdk::AnalyticsService::SetFailing(false);
        engine::Application::SetPersistentDataPath("");
        AdsTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    Lines FileLines(const char* name) const {
        std::ifstream in(dir / name);
        Lines lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    std::filesystem::path dir;
};

} // namespace

TEST_F(AnalyticsTest, GameEventsWaitForSendAndKeepTheirParameterOrder) {
    Analytics::LogEvent("level_start", {{"level", 5}});
    Analytics::LogEvent("level_finish", {{"level", 5}, {"position", 1}, {"result", "win"}});
    EXPECT_TRUE(FileLines("analytics.jsonl").empty()) << "buffered until sent";
    Analytics::SendNow();
    EXPECT_EQ(
        FileLines("analytics.jsonl"),
        (Lines{
            R"({"seq": 1, "time": "2026-01-01T00:00:00.000Z", "event": "level_start", "params": {"level": 5}})",
            R"({"seq": 2, "time": "2026-01-01T00:00:00.000Z", "event": "level_finish", "params": {"level": 5, "position": 1, "result": "win"}})"}));
}

TEST_F(AnalyticsTest, SequenceGoesOnAcrossRuns) {
    Analytics::LogEvent("rate_us", {{"show_reason", "after_20_level"}, {"rate_result", 3}});
    Analytics::SendNow();
    // A new process: the engine and the stand-in start afresh, the file stays.
    engine::Engine::Reset();
    clock->AdvanceSeconds(1.25);
    Analytics::LogEvent(
        "skin_unlock",
        {{"skin_type", "hero"}, {"skin_name", "Pip \"the quick\""}, {"unlock_type", "random_currency"}});
    Analytics::SendNow();
    const Lines lines = FileLines("analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(
        lines[0],
        R"({"seq": 1, "time": "2026-01-01T00:00:00.000Z", "event": "rate_us", "params": {"show_reason": "after_20_level", "rate_result": 3}})");
    EXPECT_EQ(
        lines[1],
        R"({"seq": 2, "time": "2026-01-01T00:00:01.250Z", "event": "skin_unlock", "params": {"skin_type": "hero", "skin_name": "Pip \"the quick\"", "unlock_type": "random_currency"}})");
}

TEST_F(AnalyticsTest, CustomEventsGoToTheEngineServiceAtOnce) {
    Analytics::LogEvent("tutorial_skipped");
    Analytics::LogEventString("screen_open", "name", "shop");
    EXPECT_EQ(
        FileLines("engine-analytics.jsonl"),
        (Lines{
            R"({"seq": 1, "time": "2026-01-01T00:00:00.000Z", "event": "tutorial_skipped", "params": {}})",
            R"({"seq": 2, "time": "2026-01-01T00:00:00.000Z", "event": "screen_open", "params": {"name": "shop"}})"}));
}

TEST_F(AnalyticsTest, AFailingServiceIsNeverNoticed) {
    engine::sdk::AnalyticsService::SetFailing(true);
    EXPECT_THROW(engine::sdk::AnalyticsService::LogEvent("level_start", {{"level", 1}}),
                 engine::sdk::AnalyticsUnavailable);
    EXPECT_NO_THROW(Analytics::LogEvent("level_start", {{"level", 1}}));
    EXPECT_NO_THROW(Analytics::LogEvent("custom"));
    EXPECT_NO_THROW(Analytics::LogEventString("custom", "p", "v"));
    EXPECT_NO_THROW(Analytics::SendNow());
    EXPECT_TRUE(FileLines("analytics.jsonl").empty());
    EXPECT_TRUE(FileLines("engine-analytics.jsonl").empty());
    EXPECT_EQ(log.lines().size(), 0u) << "dropped without a message";
}

TEST_F(AnalyticsTest, SocialSdkIsActivatedAtStartAndOnEveryResume) {
    using engine::sdk::SocialNetwork;
    auto* starter = engine::GameObject::Create("Sdk")->AddComponent<floatfall::SocialSdkStarter>();
    EXPECT_FALSE(SocialNetwork::isInitialized());
    Frames(10);
    EXPECT_TRUE(SocialNetwork::isInitialized());
    EXPECT_EQ(SocialNetwork::activationCount(), 1);
    starter->OnApplicationPause(true);
    EXPECT_EQ(SocialNetwork::activationCount(), 1);
    starter->OnApplicationPause(false);
    EXPECT_EQ(SocialNetwork::activationCount(), 2);
    const Lines lines = FileLines("engine-analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find(R"("event": "social_app_activated")"), std::string::npos);
}

TEST_F(AnalyticsTest, StarterComponentsStartTheirServicesWithoutWritingTheirKeys) {
    engine::GameObject* services = engine::GameObject::Create("Services");
    services->SetActive(false);
    services->AddComponent<floatfall::AnalyticsStarter>()->sendIntervalSeconds = 1.f;
    services->AddComponent<floatfall::InstallAttributionStarter>()->appKey = "secret-app-key";
    services->SetActive(true);
    Analytics::LogEvent("level_start", {{"level", 1}});
    Frames(70);
    EXPECT_TRUE(engine::sdk::InstallAttribution::isStarted());
    EXPECT_EQ(FileLines("analytics.jsonl").size(), 1u) << "sent by the SDK's own timer";
    const Lines engineLines = FileLines("engine-analytics.jsonl");
    ASSERT_EQ(engineLines.size(), 1u);
    EXPECT_NE(engineLines[0].find("attribution_started"), std::string::npos);
    EXPECT_EQ(engineLines[0].find("secret-app-key"), std::string::npos);
    // Whatever is still buffered goes out when the app quits.
    Analytics::LogEvent("level_finish", {{"level", 1}, {"position", 2}, {"result", "lose"}});
    engine::Engine::SendApplicationQuit();
    EXPECT_EQ(FileLines("analytics.jsonl").size(), 2u);
}
