/*
 * Runs tables of settings strings through AdConfig::Parse and checks either the parsed fields or
 * the error text. Parse reports failure through a result that tests false and puts the reason in
 * the string passed to it. The first test covers accepted text and the second refused text, so a
 * new setting needs rows in both.
 */
#include "engine/sdk/AdConfig.h"

#include <gtest/gtest.h>

#include <string>

using engine::sdk::AdConfig;
using engine::sdk::ConsentDialogState;
using engine::sdk::WatchMode;

TEST(AdConfig, WordsAndPresetsSetTheBehaviour) {
    // Words apply from left to right and a later one wins: "none,fill=0.5" ends with fill 0.5,
    // while "fill=0.2,always" ends with 1. Fields the text does not name keep the values shown in
    // the "always" row.
    const struct {
        const char* text;
        double fill, latency, displayFail;
        WatchMode watch;
        ConsentDialogState consent;
    } cases[] = {
        {"always", 1, 0, 0, WatchMode::Full, ConsentDialogState::DoesNotApply},
        {"none", 0, 0, 0, WatchMode::Full, ConsentDialogState::DoesNotApply},
        {"", 1, 0, 0, WatchMode::Full, ConsentDialogState::DoesNotApply},
        {"fill=0.8,latency=1.5,display-fail=0.05,watch=full,consent=applies", 0.8, 1.5, 0.05, WatchMode::Full,
         ConsentDialogState::Applies},
        {" watch=early , consent=unknown ", 1, 0, 0, WatchMode::Early, ConsentDialogState::Unknown},
        {"none,fill=0.5,watch=fail", 0.5, 0, 0, WatchMode::Fail, ConsentDialogState::DoesNotApply},
        {"fill=0.2,always", 1, 0, 0, WatchMode::Full, ConsentDialogState::DoesNotApply},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto config = AdConfig::Parse(c.text, error);
        // Stops before config is dereferenced and prints the parser's own reason.
        ASSERT_TRUE(config) << error;
        EXPECT_DOUBLE_EQ(config->fill, c.fill);
        EXPECT_DOUBLE_EQ(config->latencySeconds, c.latency);
        EXPECT_DOUBLE_EQ(config->displayFail, c.displayFail);
        EXPECT_EQ(config->watch, c.watch);
        EXPECT_EQ(config->consent, c.consent);
    }
    std::string error;
    EXPECT_TRUE(AdConfig::Parse(AdConfig::WindowedDefault, error));
    EXPECT_TRUE(AdConfig::Parse(AdConfig::HeadlessDefault, error));
}

TEST(AdConfig, UnknownWordsAndBadValuesNameTheWord) {
    // One bad word refuses the whole text, even after a good one, and the message quotes just that
    // word: "always,fill" complains about "fill".
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"sometimes", "FLOATFALL_ADS: \"sometimes\" is not a setting"},
        {"fill=1.5", "FLOATFALL_ADS: \"fill=1.5\" wants a number from 0 to 1"},
        {"fill=abc", "FLOATFALL_ADS: \"fill=abc\" wants a number from 0 to 1"},
        {"latency=-1", "FLOATFALL_ADS: \"latency=-1\" wants seconds"},
        {"latency=nan", "FLOATFALL_ADS: \"latency=nan\" wants seconds"},
        {"watch=half", "FLOATFALL_ADS: \"watch=half\" wants full, early or fail"},
        {"consent=yes", "FLOATFALL_ADS: \"consent=yes\" wants applies"},
        {"always,fill", "FLOATFALL_ADS: \"fill\" needs a value"},
        {"always,speed=2", "FLOATFALL_ADS: \"speed=2\" is not a setting"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(AdConfig::Parse(c.text, error));
        // rfind from position 0 can match only at the start, so this is a prefix test; the real
        // message may go on after the listed part.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
}
