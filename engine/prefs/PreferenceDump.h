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
    struct Result {
        bool ok = false;
        std::string text; // the JSON object, or what kept the store from being read
    };
    /// Reads the store of `dataDirectory` on its own read-only connection, changing nothing: no file
    /// is moved, repaired or created. A missing file is an empty store; a broken, locked or linked
    /// one is a failure.
    static Result Dump(const std::string& dataDirectory);
};

} // namespace engine
