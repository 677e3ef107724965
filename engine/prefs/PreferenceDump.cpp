/*
 * Turns stored preferences into one line of JSON text. Dump looks at what lies at the database
 * path, opens it read-only and passes its rows to ToJson, which picks the JSON form by the type
 * each value holds. When ok is true the text is the JSON; otherwise it is the reason, including
 * one caught from a failed read. No state is kept between calls.
 */
#include "engine/prefs/PreferenceDump.h"

#include "engine/prefs/PreferenceFile.h"
#include "engine/prefs/PreferenceStorageError.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <filesystem>

namespace engine {

namespace {

// A float widened to double prints as 0.10000000149011612; its shortest text read back as a
// double prints as 0.1.
nlohmann::ordered_json FloatJson(float value) {
    if (!std::isfinite(value)) return nullptr;
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    double widened = 0;
    std::from_chars(text, end, widened);
    return widened;
}

} // namespace

std::string PreferenceDump::ToJson(const std::vector<std::pair<std::string, PreferenceValue>>& entries) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : entries) {
        if (const auto* i = std::get_if<std::int32_t>(&value))
            object[key] = *i;
        else if (const auto* f = std::get_if<float>(&value))
            object[key] = FloatJson(*f);
        else
            object[key] = std::get<std::string>(value);
    }
    // The default handler throws on text that is not UTF-8, and the catch in Dump, limited to
    // PreferenceStorageError, would let that through.
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

PreferenceDump::Result PreferenceDump::Dump(const std::string& dataDirectory) {
    namespace fs = std::filesystem;
    const std::string path = PreferenceFile::PathIn(dataDirectory);
    std::error_code ec;
    // Looks at the link itself, so a dangling link is reported as a link and not taken for an
    // empty store.
    const auto status = fs::symlink_status(path, ec);
    if (!fs::exists(status)) return {true, ToJson({})};
    if (!fs::is_regular_file(status))
        return {false, path + " cannot be read: " +
                           (fs::is_symlink(status) ? "it is a symbolic link" : "it is not a file")};
    auto opened = PreferenceDatabase::OpenFile(path, PreferenceDatabase::Access::ReadOnly);
    if (opened.problem != PreferenceDatabase::Problem::None)
        return {false, path + " cannot be read: " + opened.reason};
    try {
        return {true, ToJson(opened.database->ReadAll())};
    } catch (const PreferenceStorageError& e) {
        return {false, e.what()};
    }
}

} // namespace engine
