#pragma once

#include "engine/prefs/PreferenceValue.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

/// The preference store as one JSON object (key → value), for --dump-prefs, tests and support.
class PreferenceDump {
public:
    /// Integers and floats as JSON numbers (floats at their shortest exact form, NaN and
    /// infinities as null), strings as JSON strings; bytes that are not UTF-8 become U+FFFD.
    static std::string ToJson(const std::vector<std::pair<std::string, PreferenceValue>>& entries);
    /// Opens the store of `dataDirectory` on its own connection (recovering it like the game
    /// would) and returns it as JSON. Leaves the game's store alone.
    static std::string Dump(const std::string& dataDirectory);
};

} // namespace engine
