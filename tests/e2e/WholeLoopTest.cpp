#include "tests/e2e/RunnerOutput.h"
#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using e2e::AnalyticsEvent;
using e2e::Bonus;

constexpr int Runs = 5;
constexpr int MatchesPerRun = 5;
constexpr int CoinFree = 150;
constexpr int RandomCost = 500;

/// The elite characters of the shipped game data, by name.
std::vector<std::string> EliteNames() {
    std::ifstream in(fs::path(FLOATFALL_CONTENT_DIR) / "resources/GameResource.json");
    const nlohmann::json data = nlohmann::json::parse(in);
    std::vector<std::string> out;
    for (const auto& c : data.at("characterDatas"))
        if (c.value("type", "") == "Elite") out.push_back(c.at("name"));
    return out;
}

bool Flag(const nlohmann::json& prefs, const std::string& key) {
    return prefs.contains(key) && prefs.at(key) == 1;
}

std::string Text(const nlohmann::json& params, const char* key) {
    return params.contains(key) ? params.at(key).get<std::string>() : std::string();
}

/// Checks the order of the advertisement events: a request reports its availability, a loaded
/// interstitial or rewarded video is started at once, a started rewarded video reports at most one
/// watch (none when closed early), a banner request reports its start and watch together, and the
/// units' own events ("ingame") come only for what was shown. Returns the first fault, or empty.
std::string CheckVideoSequences(const std::vector<AnalyticsEvent>& events) {
    std::optional<nlohmann::json> expectStarted; // after an available "success"
    std::optional<std::string> bannerWatch;      // after a banner start
    std::optional<std::string> rewardedWatch;    // placement of the rewarded video on screen
    int interstitialsShown = 0;
    int index = 0;
    for (const AnalyticsEvent& e : events) {
        ++index;
        if (e.name.rfind("video_ads_", 0) != 0) continue;
        const std::string where =
            " (video event " + std::to_string(index) + ": " + e.name + " " + e.params.dump() + ")";
        const std::string type = Text(e.params, "ad_type");
        const std::string placement = Text(e.params, "placement");
        const std::string result = Text(e.params, "result");
        if (!e.params.contains("connection")) return "no connection parameter" + where;
        if (placement == "ingame") {
            if (e.name == "video_ads_available" && type == "Banner") continue;
            if (e.name == "video_ads_watch" && type == "Interstitial" && interstitialsShown > 0) {
                --interstitialsShown;
                continue;
            }
            return "a unit's event with nothing shown" + where;
        }
        if (expectStarted) {
            if (e.name != "video_ads_started" || type != expectStarted->at("ad_type") ||
                placement != expectStarted->at("placement") || result != "start")
                return "a loaded video was not started at once" + where;
            expectStarted.reset();
            if (type == "Rewarded") rewardedWatch = placement;
            if (type == "Interstitial") ++interstitialsShown;
            continue;
        }
        if (bannerWatch) {
            if (e.name != "video_ads_watch" || type != "Banner" || placement != *bannerWatch ||
                result != "watched")
                return "a banner start without its watch" + where;
            bannerWatch.reset();
            continue;
        }
        if (e.name == "video_ads_available") {
            if (type == "Banner") return "a banner request reported availability" + where;
            if (result == "success")
                expectStarted = e.params;
            else if (result != "not_available")
                return "an unknown availability" + where;
        } else if (e.name == "video_ads_started") {
            if (type != "Banner") return "a video started without being available" + where;
            bannerWatch = placement;
        } else if (e.name == "video_ads_watch") {
            if (type != "Rewarded" || rewardedWatch != placement ||
                (result != "Watched" && result != "Close"))
                return "a watch of no rewarded video on screen" + where;
            rewardedWatch.reset();
        }
    }
    if (expectStarted || bannerWatch) return "the events end in the middle of a request";
    return "";
}

/// The coin balance the events account for: each finish's bonus, twice the last bonus more for a
/// watched triple-coins video, the free coins videos, less the random unlocks bought for coins.
struct Ledger {
    int balance = 0;
    int finishes = 0;
    int tripled = 0;
    int freeCoins = 0;
    int purchases = 0;
    int elitesByVideo = 0;
    std::vector<std::string> randomUnlocks; // names, bought or by video; an earned elite may be among them
};

Ledger Account(const std::vector<AnalyticsEvent>& events) {
    Ledger l;
    int lastBonus = 0;
    for (const AnalyticsEvent& e : events) {
        if (e.name == "level_finish") {
            lastBonus = Bonus(e.params.at("position"));
            l.balance += lastBonus;
            ++l.finishes;
        } else if (e.name == "video_ads_watch" && Text(e.params, "ad_type") == "Rewarded" &&
                   Text(e.params, "result") == "Watched") {
            const std::string placement = Text(e.params, "placement");
            if (placement == "win" || placement == "lose") {
                l.balance += 2 * lastBonus;
                ++l.tripled;
            } else if (placement == "coin_free_int_shop") {
                l.balance += CoinFree;
                ++l.freeCoins;
            } else if (placement == "ads_free_elite_ingame" || placement == "ads_unlock_elite") {
                ++l.elitesByVideo;
            }
        } else if (e.name == "skin_unlock") {
            l.randomUnlocks.push_back(Text(e.params, "skin_name"));
            if (Text(e.params, "unlock_type") == "random_currency") {
                l.balance -= RandomCost;
                ++l.purchases;
            }
        }
    }
    return l;
}

/// 25 seeded matches through the home screen, the shop and the result screens, played as five
/// launches of five matches on the same data, with the advertisements of the parameter.
class WholeLoop : public ::testing::TestWithParam<const char*> {
protected:
    testsupport::ScratchDirectory scratch{"floatfall-whole-loop"};
};

} // namespace

TEST_P(WholeLoop, CoinsElitesAndVideoEventsAddUpOverTwentyFiveMatches) {
    const bool ads = std::string(GetParam()) != "none";
    const e2e::ScopedEnvironment adsSetting("FLOATFALL_ADS", GetParam());
    const fs::path data = scratch.path();
    const std::vector<std::string> elites = EliteNames();
    ASSERT_FALSE(elites.empty());

    std::vector<e2e::MatchLine> lines;
    nlohmann::json prefs;
    for (int run = 0; run < Runs; ++run) {
        SCOPED_TRACE("launch " + std::to_string(run + 1));
        const testsupport::GameRun game =
            testsupport::RunGame("--headless --autoplay --matches " + std::to_string(MatchesPerRun) +
                                     " --seed " + std::to_string(90 + run),
                                 data);
        ASSERT_EQ(game.exitCode, 0) << game.output;
        const std::vector<e2e::MatchLine> more = e2e::MatchLines(game.output);
        ASSERT_EQ(more.size(), static_cast<std::size_t>(MatchesPerRun)) << game.output;
        EXPECT_EQ(e2e::SummaryLines(game.output), 1) << game.output;
        lines.insert(lines.end(), more.begin(), more.end());

        // An elite character is earned with every fifth finished match, while any is left.
        prefs = e2e::DumpPrefs(data);
        const auto earned = std::count_if(elites.begin(), elites.end(), [&](const std::string& n) {
            return Flag(prefs, "UNLOCKED_ELITE_" + n);
        });
        EXPECT_EQ(earned, std::min<long>(static_cast<long>(elites.size()), run + 1));
    }

    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].level, static_cast<int>(i) + 1) << "the levels climb across the launches";

    const std::vector<AnalyticsEvent> events = e2e::AnalyticsEvents(data);
    EXPECT_EQ(CheckVideoSequences(events), "");

    // The balance is the payouts plus the video rewards minus the purchases, and the runner's lines
    // say the same round by round.
    const Ledger ledger = Account(events);
    EXPECT_EQ(ledger.finishes, Runs * MatchesPerRun);
    EXPECT_EQ(prefs.at("COIN"), ledger.balance);
    int earnedByLines = 0, spentByLines = 0;
    for (const e2e::MatchLine& l : lines) {
        earnedByLines += l.coins;
        spentByLines += l.spent;
    }
    EXPECT_EQ(earnedByLines - spentByLines, ledger.balance);
    EXPECT_EQ(spentByLines, RandomCost * ledger.purchases);

    // An earned elite is owned through its video or when a random unlock picks it, never otherwise.
    const auto owned = std::count_if(elites.begin(), elites.end(),
                                     [&](const std::string& n) { return Flag(prefs, "UNLOCKED_" + n); });
    const auto pickedElites =
        std::count_if(ledger.randomUnlocks.begin(), ledger.randomUnlocks.end(), [&](const std::string& n) {
            return std::find(elites.begin(), elites.end(), n) != elites.end();
        });
    EXPECT_EQ(owned, ledger.elitesByVideo + pickedElites);

    // The home screen asked for its banner once per visit that led to a match.
    int banners = 0;
    for (const AnalyticsEvent& e : events)
        banners += e.name == "video_ads_started" && Text(e.params, "ad_type") == "Banner" &&
                   Text(e.params, "placement") == "home";
    EXPECT_EQ(banners, Runs * MatchesPerRun);

    if (ads) {
        // The seeded choices took the triple coins and bought characters on the way.
        EXPECT_GT(ledger.tripled, 0);
        EXPECT_GT(ledger.purchases, 0);
    } else {
        EXPECT_EQ(ledger.tripled + ledger.freeCoins + ledger.elitesByVideo, 0);
        for (const AnalyticsEvent& e : events)
            EXPECT_FALSE(e.name == "video_ads_started" && Text(e.params, "ad_type") != "Banner")
                << e.params.dump();
    }
}

INSTANTIATE_TEST_SUITE_P(Ads, WholeLoop, ::testing::Values("always", "none"));
