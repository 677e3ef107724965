/*
 * Picks the data directory by trying sources in turn and returning at the first usable one,
 * working on strings without looking at the disk.
 */
#include "engine/prefs/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace engine {

namespace {
std::string_view Environment(const char* name) {
    const char* value = std::getenv(name);
    // Unset and empty variables look alike to the caller, so both fall through to the next source.
    return value ? std::string_view(value) : std::string_view();
}
} // namespace

std::string DataDirectory::Resolve(std::string_view commandLine) {
    namespace fs = std::filesystem;
    if (!commandLine.empty()) return std::string(commandLine);
    if (const auto own = Environment("FLOATFALL_DATA_DIR"); !own.empty()) return std::string(own);
    if (const auto xdg = Environment("XDG_DATA_HOME"); !xdg.empty() && fs::path(xdg).is_absolute())
        return (fs::path(xdg) / "floatfall").string();
    std::string home(Environment("HOME"));
    if (home.empty()) {
        // getpwuid returns null for a user without an entry; home then stays empty and the
        // relative fallback applies.
        if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) home = user->pw_dir;
    }
    if (!home.empty()) return (fs::path(home) / ".local" / "share" / "floatfall").string();
    return "floatfall-data";
}

} // namespace engine
