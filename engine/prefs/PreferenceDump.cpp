/*
 * Renders stored preferences as JSON on a single line. Dump opens the store through
 * PreferenceFile, so it can create or rename files as recovery does, then passes the pairs to
 * ToJson, which picks each JSON type from the variant's held type.
 */
#include "engine/prefs/PreferenceDump.h"

#include "engine/prefs/PreferenceFile.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>

namespace engine {

namespace {

// A float widened to double prints as 0.10000000149011612; its shortest text read back as a
// double prints as 0.1.
nlohmann::ordered_json FloatJson(float value) {
    if (!std::isfinite(value)) return nullptr;
    char text[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float,
    // which fits easily in 32 bytes.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    double widened = 0;
    std::from_chars(text, end, widened);
    return widened;
}

} // namespace

std::string PreferenceDump::ToJson(const std::vector<std::pair<std::string, PreferenceValue>>& entries) {
    // ordered_json keeps insertion order, so the output follows the entries.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : entries) {
        if (const auto* i = std::get_if<std::int32_t>(&value))
            object[key] = *i;
        else if (const auto* f = std::get_if<float>(&value))
            object[key] = FloatJson(*f);
        else
            object[key] = std::get<std::string>(value);
    }
    // The default strict handler would throw on invalid UTF-8.
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string PreferenceDump::Dump(const std::string& dataDirectory) {
    return ToJson(PreferenceFile::OpenOrRecover(dataDirectory)->ReadAll());
}

} // namespace engine
