/*
 * Runs a table of addresses through UrlOpener::Open and checks that the return value, the recorded
 * requests and the log agree on whether the address was accepted.
 */
#include "engine/sdk/UrlOpener.h"
#include "tests/support/EngineTest.h"

using engine::sdk::UrlOpener;

class UrlOpenerTest : public testsupport::EngineTest {};

TEST_F(UrlOpenerTest, OnlyWebAddressesOpenAndHeadlessRunsRecordThem) {
    const struct {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://floatfall.example.com/privacy", true},
        {"http://floatfall.example.com/store?id=com.floatfall.game", true},
        {"HTTPS://FLOATFALL.EXAMPLE.COM/", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=com.floatfall.game", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--flag", false},
        {"", false},
        {" https://example.com", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // Requests and log lines left by the previous row would be counted again, so both are
        // cleared before the exact 1 or 0 below is expected.
        UrlOpener::Reset();
        log.Clear();
        EXPECT_EQ(UrlOpener::Open(c.url), c.opens);
        EXPECT_EQ(UrlOpener::Requests().size(), c.opens ? 1u : 0u);
        EXPECT_EQ(log.Contains("Open URL refused"), !c.opens);
    }
}
