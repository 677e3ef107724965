/*
 * Checks the order in which the data directory is chosen: command line, the program's own
 * variable, XDG_DATA_HOME, then HOME, with the user database as the last resort. The environment
 * belongs to the whole process, so each case changes it through a scoped helper that restores it.
 */
#include "engine/prefs/DataDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using engine::DataDirectory;

namespace {

/// Sets (or unsets) the variables a case names and puts the old values back afterwards.
class ScopedEnvironment {
public:
    void Set(const char* name, std::optional<std::string> value) {
        const char* old = std::getenv(name);
        // The old value is copied into a string, because setenv may invalidate the pointer from
        // getenv.
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        Apply(name, value);
    }
    ~ScopedEnvironment() {
        // Undone in reverse, so a variable set twice ends with its first saved value.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            Apply(it->name, it->value);
    }

private:
    struct Saved {
        // Not copied, so the name must outlive this object, as string literals do.
        const char* name;
        std::optional<std::string> value;
    };
    static void Apply(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    std::vector<Saved> saved_;
};

} // namespace

TEST(DataDirectory, TakesTheFirstPlaceThatIsGiven) {
    struct Case {
        const char* commandLine;
        std::optional<std::string> own, xdg, home;
        std::string expected;
    };
    // An empty value counts as not given. The first two sources are used as they stand, while the
    // XDG path gets a subdirectory.
    const Case cases[] = {
        {"/cli", "/own", "/xdg", "/home/ann", "/cli"},
        {"", "/own", "/xdg", "/home/ann", "/own"},
        {"", "", "/xdg", "/home/ann", "/xdg/floatfall"},
        {"", std::nullopt, std::nullopt, "/home/ann", "/home/ann/.local/share/floatfall"},
        // XDG asks to ignore a relative path.
        {"", std::nullopt, "relative/xdg", "/home/ann", "/home/ann/.local/share/floatfall"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        ScopedEnvironment env;
        env.Set("FLOATFALL_DATA_DIR", c.own);
        env.Set("XDG_DATA_HOME", c.xdg);
        env.Set("HOME", c.home);
        EXPECT_EQ(DataDirectory::Resolve(c.commandLine), c.expected);
    }
}

TEST(DataDirectory, WithoutHomeFallsBackToTheUserDatabase) {
    ScopedEnvironment env;
    env.Set("FLOATFALL_DATA_DIR", std::nullopt);
    env.Set("XDG_DATA_HOME", std::nullopt);
    env.Set("HOME", std::nullopt);
    const std::string resolved = DataDirectory::Resolve();
    // The exact path depends on the user running the test.
    EXPECT_FALSE(resolved.empty());
    EXPECT_NE(resolved.find("floatfall"), std::string::npos);
}
