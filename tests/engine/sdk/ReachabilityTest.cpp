/*
 * Checks which source decides Reachability::Current: a fixed answer set through SetOverride comes
 * first, then FLOATFALL_OFFLINE, then the machine's own network interfaces. The tests peel these
 * layers off one at a time.
 */
#include "engine/sdk/Reachability.h"
#include "tests/support/EngineTest.h"

#include <cstdlib>

using engine::sdk::NetworkReachability;
using engine::sdk::Reachability;

namespace {

class ReachabilityTest : public testsupport::EngineTest {
protected:
    void TearDown() override {
        unsetenv("FLOATFALL_OFFLINE");
        EngineTest::TearDown();
    }
};

} // namespace

TEST_F(ReachabilityTest, OfflineSwitchForcesNoReachabilityAndOnlyTheValueOneCounts) {
    // A fixed answer left in place would hide both the switch and the interfaces.
    Reachability::SetOverride(std::nullopt);
    unsetenv("FLOATFALL_OFFLINE");
    // The machine running the test may be online or not, so its own answer is the yardstick for
    // values that must not force anything.
    const NetworkReachability machine = Reachability::Current();
    const struct {
        const char* value;
        bool forcedOffline;
    } cases[] = {{"1", true}, {"0", false}, {"", false}, {"yes", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        setenv("FLOATFALL_OFFLINE", c.value, 1);
        if (c.forcedOffline) {
            EXPECT_EQ(Reachability::Current(), NetworkReachability::NotReachable);
            EXPECT_FALSE(Reachability::isOnline());
        } else {
            EXPECT_EQ(Reachability::Current(), machine) << "the interfaces decide";
        }
    }
}

TEST_F(ReachabilityTest, AFixedAnswerWinsOverTheSwitch) {
    setenv("FLOATFALL_OFFLINE", "1", 1);
    Reachability::SetOverride(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_TRUE(Reachability::isOnline()) << "carrier data counts as online";
    // Dropping the fixed answer uncovers the switch, which is still set to "1".
    Reachability::SetOverride(std::nullopt);
    EXPECT_FALSE(Reachability::isOnline());
}
