#pragma once

#include "engine/prefs/Preferences.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace tarvix::common {

/// Typed access to the engine's preference store. Booleans are integers (true 1, false 0; only 1
/// reads as true); objects are their JSON text (nlohmann to_json / from_json of T). Nothing is
/// cached: every call reads or writes the store, which never throws (a write the disk refuses is
/// held in memory and written again later).
class PrefStore {
public:
    /// Writes that belong together (a balance and the character it bought) reach the store as one:
    /// all of them at Commit, none when the scope ends without it.
    using Transaction = engine::Preferences::Transaction;

    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetBool(std::string_view key, bool value);
    static bool GetBool(std::string_view key, bool defaultValue = false);

    /// Stores `value`'s JSON text (bytes that are not UTF-8 become U+FFFD, so it always reads back).
    /// Json is a parameter only so that the JSON library is needed where these are used, not here.
    template <class T, class Json = nlohmann::json> static void Set(std::string_view key, const T& value) {
        SetString(key, Json(value).dump(-1, ' ', false, Json::error_handler_t::replace));
    }
    /// The object stored under `key`; nothing when the key is missing or holds the empty string,
    /// and nothing (with an error logged) when its text is not JSON of a T.
    template <class T, class Json = nlohmann::json> static std::optional<T> Get(std::string_view key) {
        const std::string text = GetString(key);
        if (text.empty()) return std::nullopt;
        const auto json = Json::parse(text, nullptr, false);
        if (json.is_discarded()) {
            LogUnreadable(key, "not JSON");
            return std::nullopt;
        }
        try {
            return json.template get<T>();
        } catch (const typename Json::exception& e) {
            LogUnreadable(key, e.what());
            return std::nullopt;
        }
    }

    static bool HasKey(std::string_view key);
    /// Moves a stored value the game cannot use out of the way (kept for a person to look at, logged
    /// with `reason`); the key then reads as its default.
    static void Quarantine(std::string_view key, std::string_view reason);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Flushes the store to disk.
    static void Save();

private:
    static void LogUnreadable(std::string_view key, std::string_view why);
};

} // namespace tarvix::common
