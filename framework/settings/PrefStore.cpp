/*
 * Forwards typed reads and writes to the engine's Preferences and keeps no state of its own. Only
 * booleans are converted on the way, to and from integers. The object templates declared in the
 * header build on the string pair defined here and report unusable text through LogUnreadable.
 */
#include "framework/settings/PrefStore.h"

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"

namespace tarvix::common {

using engine::Preferences;

void PrefStore::SetInt(std::string_view key, int value) {
    Preferences::SetInt(key, value);
}
int PrefStore::GetInt(std::string_view key, int defaultValue) {
    return Preferences::GetInt(key, defaultValue);
}
void PrefStore::SetFloat(std::string_view key, float value) {
    Preferences::SetFloat(key, value);
}
float PrefStore::GetFloat(std::string_view key, float defaultValue) {
    return Preferences::GetFloat(key, defaultValue);
}
void PrefStore::SetString(std::string_view key, std::string_view value) {
    Preferences::SetString(key, value);
}
std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) {
    return Preferences::GetString(key, defaultValue);
}
void PrefStore::SetBool(std::string_view key, bool value) {
    Preferences::SetInt(key, value ? 1 : 0);
}
// The default takes the same integer route as a stored value: a missing key with default true
// gives 1 == 1, while a stored 2 reads as false whatever the default.
bool PrefStore::GetBool(std::string_view key, bool defaultValue) {
    return Preferences::GetInt(key, defaultValue ? 1 : 0) == 1;
}
bool PrefStore::HasKey(std::string_view key) {
    return Preferences::HasKey(key);
}
void PrefStore::Quarantine(std::string_view key, std::string_view reason) {
    Preferences::Quarantine(key, reason);
}
void PrefStore::DeleteKey(std::string_view key) {
    Preferences::DeleteKey(key);
}
void PrefStore::DeleteAll() {
    Preferences::DeleteAll();
}
void PrefStore::Save() {
    Preferences::Save();
}

// Logs only; the stored text stays under its key, so a later Get of the same text logs again.
void PrefStore::LogUnreadable(std::string_view key, std::string_view why) {
    engine::Log::Error("PrefStore: the value of \"{}\" cannot be read as an object ({})", key, why);
}

} // namespace tarvix::common
