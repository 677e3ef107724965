/*
 * Lists the places where the content may be, takes the first that is a folder, and words the error
 * when there is none. FindContent fills `looked` completely before testing it, so ContentNotFound
 * can name each place.
 */
#include "app/ContentLocation.h"

#include <algorithm>

namespace floatfall {

namespace {

/// Whether `inner` is `outer` or lies somewhere below it (both made absolute and normal first).
bool Inside(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    std::error_code ec;
    const auto a = std::filesystem::weakly_canonical(inner, ec);
    if (ec) return false;
    const auto b = std::filesystem::weakly_canonical(outer, ec);
    if (ec || b.empty()) return false;
    // Compares whole path parts, not characters: /a/build contains /a/build/games but not
    // /a/build2.
    const auto [end, _] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
    return end == b.end();
}

} // namespace

ContentSearch FindContent(const std::string& chosen, const std::filesystem::path& executable,
                          const BuildOrigin& origin) {
    ContentSearch search;
    // A chosen folder that does not exist is not replaced by a fallback.
    if (!chosen.empty()) {
        search.looked.push_back(chosen);
    } else {
        const std::filesystem::path programs = executable.parent_path();
        search.looked.push_back(
            (programs / ".." / "share" / "games" / "floatfall" / "content").lexically_normal());
        if (Inside(programs, origin.buildDirectory)) search.looked.push_back(origin.checkoutContent);
    }
    for (const auto& place : search.looked) {
        std::error_code ec;
        if (std::filesystem::is_directory(place, ec)) {
            search.found = place;
            break;
        }
    }
    return search;
}

std::string ContentNotFound(const ContentSearch& search) {
    std::string line = "no content folder: looked in ";
    for (std::size_t i = 0; i < search.looked.size(); ++i) {
        // The last place is joined with "and": two places read "a and b", three would read "a, b
        // and c".
        if (i > 0) line += i + 1 == search.looked.size() ? " and " : ", ";
        line += search.looked[i].string();
    }
    return line;
}

std::filesystem::path RunningExecutable() {
    std::error_code ec;
    auto path = std::filesystem::canonical("/proc/self/exe", ec);
    return ec ? std::filesystem::path{} : path;
}

} // namespace floatfall
