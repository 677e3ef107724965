/*
 * Checks the switch that makes analytics calls fail: first how FLOATFALL_ANALYTICS is read, then
 * which calls throw once an interval is set. The second test sets the interval directly and does
 * not go through the variable.
 */
#include "engine/sdk/AnalyticsService.h"
#include "tests/support/EngineTest.h"

#include <cstdlib>
#include <optional>
#include <vector>

using engine::sdk::AnalyticsService;
using engine::sdk::AnalyticsUnavailable;

namespace {

class AnalyticsFailureTest : public testsupport::EngineTest {
protected:
    // The variable and the interval both outlive a test, so they are cleared here before the next
    // one runs.
    void TearDown() override {
        unsetenv("FLOATFALL_ANALYTICS");
        AnalyticsService::SetFailEvery(0);
        EngineTest::TearDown();
    }
};

} // namespace

TEST_F(AnalyticsFailureTest, TheSwitchNamesHowOftenCallsFail) {
    // std::nullopt marks text that is not a valid setting. The number must be at least 1 and fill
    // the rest of the text, so "3x" is refused and not read as 3.
    const struct {
        const char* value;
        std::optional<int> every;
    } cases[] = {{"", 0},
                 {"fail", 1},
                 {"fail-every=10", 10},
                 {"fail-every=1", 1},
                 {"fail-every=0", std::nullopt},
                 {"fail-every=", std::nullopt},
                 {"fail-every=3x", std::nullopt},
                 {"sometimes", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        setenv("FLOATFALL_ANALYTICS", c.value, 1);
        EXPECT_EQ(engine::sdk::AnalyticsFailEvery(), c.every);
    }
}

TEST_F(AnalyticsFailureTest, EveryThirdCallOfEitherServiceThrows) {
    AnalyticsService::SetFailEvery(3);
    std::vector<int> failed;
    // Even calls go to one service and odd calls to the other, and both advance one counter.
    // Separate counters would fail calls 5 and 6 instead of 3, 6 and 9.
    for (int call = 1; call <= 9; ++call) {
        try {
            if (call % 2 == 0)
                engine::sdk::EngineAnalytics::CustomEvent("tick");
            else
                AnalyticsService::LogEvent("level_start", {{"level", call}});
        } catch (const AnalyticsUnavailable&) {
            failed.push_back(call);
        }
    }
    EXPECT_EQ(failed, (std::vector<int>{3, 6, 9}));
    EXPECT_EQ(AnalyticsService::Buffered().size(), 3u) << "calls 1, 5 and 7 were kept; 3 and 9 lost";
}
