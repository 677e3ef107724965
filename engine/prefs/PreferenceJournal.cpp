/*
 * Saves a set of preference changes as a JSON file and rebuilds the same set from it. On the way
 * out each key and value gets a tagged form that loses no byte or float digit; on the way in the
 * tag picks the decoder, and a malformed field throws. Read turns such an exception into a logged
 * error and sets the file aside. Write syncs a temporary file before renaming it into place, and
 * Remove is for use once the changes are stored elsewhere.
 */
#include "engine/prefs/PreferenceJournal.h"

#include "engine/core/FileWrite.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A string is kept as JSON text when it is UTF-8, otherwise as hexadecimal bytes, so that every
// byte comes back exactly.
json StringJson(const std::string& text) {
    // A trial run whose text is thrown away: dump checks the encoding and throws type_error on
    // bytes that are not UTF-8.
    try {
        (void)json(text).dump();
        return {{"string", text}};
    } catch (const json::type_error&) {
        std::string hex;
        // The unsigned type keeps bytes from 0x80 up at two digits: 0xff gives "ff", where a
        // signed char would format as a negative number.
        for (const unsigned char c : text)
            hex += fmt::format("{:02x}", c);
        return {{"bytes", hex}};
    }
}

std::string FromHex(const std::string& hex) {
    if (hex.size() % 2 != 0) throw std::invalid_argument("odd number of hexadecimal digits");
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        const auto [end, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        // Both digits must be consumed: for "4g" from_chars succeeds with 4 but stops at the g, so
        // only the end pointer shows the error.
        if (ec != std::errc() || end != hex.data() + i + 2) throw std::invalid_argument("not hexadecimal");
        bytes += static_cast<char>(value);
    }
    return bytes;
}

// Floats as their shortest text, which also carries nan and inf.
std::string FloatText(float value) {
    char text[32];
    // to_chars writes no terminating zero, so the string is built from the start and end pointers.
    return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

float FloatOf(const std::string& text) {
    float value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) throw std::invalid_argument("not a float");
    return value;
}

// The value's tag sits directly in the change, while the key gets an object of its own. Both can
// therefore use "string" or "bytes" without clashing: erasing "volume" gives {"erased": true,
// "key": {"string": "volume"}}.
json ChangeJson(const std::string& key, const std::optional<PreferenceValue>& value) {
    json change;
    if (!value)
        change = {{"erased", true}};
    else if (const auto* i = std::get_if<std::int32_t>(&*value))
        change = {{"int", *i}};
    else if (const auto* f = std::get_if<float>(&*value))
        change = {{"float", FloatText(*f)}};
    else
        change = StringJson(std::get<std::string>(*value));
    change["key"] = StringJson(key);
    return change;
}

std::string StringOf(const json& holder) {
    return holder.contains("bytes") ? FromHex(holder.at("bytes").get<std::string>())
                                    : holder.at("string").get<std::string>();
}

// Lookups use at(), so a missing field throws instead of passing for a default. The result is
// returned only after the last row decodes, so a damaged journal never yields part of its changes.
PreferenceChanges ChangesOf(const json& document) {
    PreferenceChanges changes;
    changes.clearFirst = document.at("clear").get<bool>();
    for (const json& row : document.at("quarantine"))
        changes.quarantine.emplace_back(StringOf(row.at("key")), row.at("reason").get<std::string>());
    for (const json& change : document.at("changes")) {
        const std::string key = StringOf(change.at("key"));
        if (change.contains("erased"))
            changes.Set(key, std::nullopt);
        else if (change.contains("int"))
            changes.Set(key, change.at("int").get<std::int32_t>());
        else if (change.contains("float"))
            changes.Set(key, FloatOf(change.at("float").get<std::string>()));
        else
            changes.Set(key, StringOf(change));
    }
    return changes;
}

/// Makes a rename or removal in `directory` survive a power loss.
void SyncDirectory(const fs::path& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Syncing the directory is best effort: the rename or removal has already happened, so callers
    // are not told of a failure.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

std::string PreferenceJournal::PathFor(const std::string& databasePath) {
    return (fs::path(databasePath).parent_path() / FileName).string();
}

bool PreferenceJournal::Write(const std::string& path, const PreferenceChanges& changes,
                              std::string& reason) {
    json document = {
        {"clear", changes.clearFirst}, {"quarantine", json::array()}, {"changes", json::array()}};
    for (const auto& [key, why] : changes.quarantine)
        document["quarantine"].push_back({{"key", StringJson(key)}, {"reason", why}});
    for (const auto& [key, value] : changes.values)
        document["changes"].push_back(ChangeJson(key, value));
    const std::string text = document.dump(1) + "\n";

    // The temporary file sits in the same directory because a rename replaces its target
    // atomically only within one file system.
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    // The contents must be on disk before the rename; otherwise a power loss could leave the final
    // name on an incomplete file.
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    // errno is read before close, which may overwrite it.
    reason = written ? std::string() : std::strerror(errno);
    ::close(fd);
    if (written && ::rename(temporary.c_str(), path.c_str()) == 0) {
        SyncDirectory(fs::path(path).parent_path());
        return true;
    }
    // An empty reason here means the data was written and the rename failed, so errno still
    // belongs to the rename.
    if (reason.empty()) reason = std::strerror(errno);
    ::unlink(temporary.c_str());
    return false;
}

std::optional<PreferenceChanges> PreferenceJournal::Read(const std::string& path) {
    std::error_code ec;
    // A temporary file is what a crash while writing left: the journal before it still stands.
    fs::remove(path + ".tmp", ec);
    const auto status = fs::symlink_status(path, ec);
    if (!fs::exists(status)) return std::nullopt;
    std::string problem;
    if (!fs::is_regular_file(status)) {
        problem = "it is not a plain file";
    } else {
        std::ifstream in(path, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        try {
            return ChangesOf(json::parse(text));
        } catch (const std::exception& e) {
            // Covers JSON syntax errors, missing or mistyped fields and the invalid_argument
            // thrown by FromHex and FloatOf, since all derive from std::exception.
            problem = e.what();
        }
    }
    const std::string aside = path + ".unreadable";
    // Once moved, the file is no longer found by the next Read. An earlier file of the same name
    // is replaced.
    fs::rename(path, aside, ec);
    Log::Error("Preferences: the changes kept from the last run in {} cannot be read ({}); {}", path, problem,
               ec ? "it is left where it is" : "moved aside to " + aside);
    return std::nullopt;
}

void PreferenceJournal::Remove(const std::string& path) {
    std::error_code ec;
    // remove also returns false when there was no file; only a set error code is a failure.
    if (!fs::remove(path, ec) && ec) {
        Log::Error("Preferences: cannot remove {} ({}); its changes would be written again at the next start",
                   path, ec.message());
        return;
    }
    // Without this sync a power loss could bring the journal back, and its old values would be
    // read again at a later start.
    SyncDirectory(fs::path(path).parent_path());
}

} // namespace engine
