#pragma once

#include "engine/sdk/AdConfig.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/AnalyticsService.h"
#include "engine/sdk/Reachability.h"
#include "engine/sdk/SdkWorker.h"
#include "tests/support/EngineTest.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace adstest {

/// A fresh engine with the ad-mediation stand-in in lockstep (events on its worker thread, in step
/// with the frames), a fixed seed, the device online, and helpers to read what analytics received.
class AdsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::sdk::Reachability::SetOverride(
            engine::sdk::NetworkReachability::ReachableViaLocalAreaNetwork);
        engine::sdk::SdkWorker::SetMode(engine::sdk::SdkWorker::Mode::Lockstep);
        ConfigureAds("always");
    }

    /// `windowed`: a shown advertisement stays until its close button is tapped, as in a window.
    static void ConfigureAds(std::string_view text, std::uint32_t seed = 7u, bool windowed = false) {
        std::string error;
        const auto config = engine::sdk::AdConfig::Parse(text, error);
        ASSERT_TRUE(config) << error;
        engine::sdk::AdMediation::Configure(*config, seed, windowed);
    }

    static void SetOnline(bool online) {
        engine::sdk::Reachability::SetOverride(
            online ? engine::sdk::NetworkReachability::ReachableViaLocalAreaNetwork
                   : engine::sdk::NetworkReachability::NotReachable);
    }

    /// Every event the analytics SDK holds (sent and buffered), one line each:
    /// "video_ads_available Rewarded revive success 1" (parameter values in order).
    static std::vector<std::string> Events() {
        std::vector<engine::sdk::AnalyticsEvent> all = engine::sdk::AnalyticsService::Sent();
        for (auto& e : engine::sdk::AnalyticsService::Buffered())
            all.push_back(e);
        std::vector<std::string> lines;
        for (const auto& e : all) {
            std::string line = e.name;
            for (const auto& [key, value] : e.params)
                line += " " + (std::holds_alternative<std::string>(value)
                                   ? std::get<std::string>(value)
                                   : std::to_string(std::get<std::int32_t>(value)));
            lines.push_back(line);
        }
        return lines;
    }
    static void ClearEvents() { engine::sdk::AnalyticsService::Reset(); }
};

} // namespace adstest
