#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace floatfall {

/// Where a build of the game came from: its build folder and the checkout's content folder.
struct BuildOrigin {
    std::filesystem::path buildDirectory;
    std::filesystem::path checkoutContent;
};

/// The content folder the game runs with, or every place looked when none was there.
struct ContentSearch {
    std::filesystem::path found; // empty: none of `looked` is a folder
    std::vector<std::filesystem::path> looked;
};

/// `chosen` (--content-dir) alone when given. Otherwise the installed layout beside `executable`
/// (../share/games/floatfall/content from games/), then the checkout's content when `executable`
/// lies inside the build folder it was built in.
ContentSearch FindContent(const std::string& chosen, const std::filesystem::path& executable,
                          const BuildOrigin& origin);

/// The one-line error for a search that found nothing, naming each place looked.
std::string ContentNotFound(const ContentSearch& search);

/// The running program's own file, symbolic links resolved (empty when the system does not say).
std::filesystem::path RunningExecutable();

} // namespace floatfall
