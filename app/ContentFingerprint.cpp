/*
 * Hashes the regular files below a folder and keeps the result for the life of the process, so
 * that two states of the folder can be compared. Of walks the folder and sorts the list by path,
 * Summary folds that list into one number, and DifferencesFrom sets it against a recorded list.
 * Summary depends on the order of the list.
 */
#include "app/ContentFingerprint.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include <spdlog/fmt/fmt.h>

namespace floatfall {

namespace {

constexpr std::uint64_t FnvOffset = 14695981039346656037ull;
constexpr std::uint64_t FnvPrime = 1099511628211ull;
/// Names past this many in one line stop helping; the count says the rest.
constexpr std::size_t NamedDifferences = 3;

// Takes the hash so far, so data can be fed in pieces: "ab" then "c" gives the same as "abc".
std::uint64_t Fnv(std::uint64_t hash, const char* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        // Without the cast, a negative char would also flip the upper bits.
        hash ^= static_cast<unsigned char>(data[i]);
        hash *= FnvPrime;
    }
    return hash;
}

std::uint64_t HashFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::uint64_t hash = FnvOffset;
    char buffer[1 << 14];
    // The last read usually fails for want of a full buffer yet still delivers bytes, so gcount
    // decides. A file of 20000 bytes comes as 16384 and then 3616.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        hash = Fnv(hash, buffer, static_cast<std::size_t>(in.gcount()));
    return hash;
}

// Five changed files a to e give "changed: a, b, c and 2 more".
void Name(std::string& out, const char* what, const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    if (!out.empty()) out += "; ";
    out += what;
    out += ": ";
    for (std::size_t i = 0; i < paths.size() && i < NamedDifferences; ++i)
        out += (i ? ", " : "") + paths[i];
    if (paths.size() > NamedDifferences) out += fmt::format(" and {} more", paths.size() - NamedDifferences);
}

} // namespace

const ContentFingerprint& ContentFingerprint::Of(const std::string& directory) {
    static std::mutex mutex;
    static std::map<std::string, ContentFingerprint> known;
    std::lock_guard lock(mutex);
    // The lock is held while the files are read, so a second caller waits for the full list.
    // Adding other folders leaves references into the map valid.
    auto [it, made] = known.try_emplace(directory);
    if (!made) return it->second;
    std::error_code ec;
    for (auto entry = std::filesystem::recursive_directory_iterator(directory, ec);
         !ec && entry != std::filesystem::recursive_directory_iterator(); entry.increment(ec)) {
        if (!entry->is_regular_file()) continue;
        const std::string relative = std::filesystem::relative(entry->path(), directory).generic_string();
        it->second.files.emplace_back(relative, HashFile(entry->path()));
    }
    std::sort(it->second.files.begin(), it->second.files.end());
    return it->second;
}

std::string ContentFingerprint::Summary() const {
    std::uint64_t hash = FnvOffset;
    for (const auto& [path, fileHash] : files) {
        // The extra byte is the string's closing zero, which marks where the path ends.
        hash = Fnv(hash, path.data(), path.size() + 1);
        hash = Fnv(hash, reinterpret_cast<const char*>(&fileHash), sizeof fileHash);
    }
    return fmt::format("{:016x}", hash);
}

std::string ContentFingerprint::DifferencesFrom(
    const std::vector<std::pair<std::string, std::uint64_t>>& recorded) const {
    std::vector<std::string> changed, added, removed;
    const std::map<std::string, std::uint64_t> then(recorded.begin(), recorded.end());
    for (const auto& [path, hash] : files) {
        auto it = then.find(path);
        if (it == then.end())
            added.push_back(path);
        else if (it->second != hash)
            changed.push_back(path);
    }
    const std::map<std::string, std::uint64_t> now(files.begin(), files.end());
    for (const auto& [path, hash] : recorded)
        if (!now.count(path)) removed.push_back(path);
    std::string out;
    Name(out, "changed", changed);
    Name(out, "added", added);
    Name(out, "removed", removed);
    return out;
}

} // namespace floatfall
