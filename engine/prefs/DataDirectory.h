#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Where the player's data lives (preference database, analytics files).
class DataDirectory {
public:
    /// The first of: `commandLine` (--data-dir), $FLOATFALL_DATA_DIR, $XDG_DATA_HOME/floatfall
    /// (absolute paths only, as XDG asks), $HOME/.local/share/floatfall, the user's home from the
    /// password database, and "floatfall-data" in the working directory. Creates nothing.
    static std::string Resolve(std::string_view commandLine = {});
};

} // namespace engine
