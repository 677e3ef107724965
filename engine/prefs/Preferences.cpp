#include "engine/prefs/Preferences.h"

#include "engine/core/Application.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/PreferenceDatabase.h"
#include "engine/prefs/PreferenceFile.h"
#include "engine/prefs/PreferenceStore.h"

#include <memory>

namespace engine {

namespace {

std::unique_ptr<PreferenceStore>& Current() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}

PreferenceStore& Store() {
    auto& store = Current();
    if (!store) {
        const std::string& configured = Application::persistentDataPath();
        store = std::make_unique<PreferenceStore>(
            PreferenceFile::OpenOrRecover(configured.empty() ? DataDirectory::Resolve() : configured));
    }
    return *store;
}

template <class T> T ReadAs(std::string_view key, T defaultValue) {
    auto value = Store().Read(key);
    if (!value) return defaultValue;
    if (auto* typed = std::get_if<T>(&*value)) return std::move(*typed);
    return defaultValue;
}

} // namespace

void Preferences::SetInt(std::string_view key, std::int32_t value) {
    Store().Write(key, value);
}

std::int32_t Preferences::GetInt(std::string_view key, std::int32_t defaultValue) {
    return ReadAs<std::int32_t>(key, defaultValue);
}

void Preferences::SetFloat(std::string_view key, float value) {
    Store().Write(key, value);
}

float Preferences::GetFloat(std::string_view key, float defaultValue) {
    return ReadAs<float>(key, defaultValue);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Store().Write(key, std::string(value));
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    return ReadAs<std::string>(key, std::string(defaultValue));
}

bool Preferences::HasKey(std::string_view key) {
    return Store().Contains(key);
}

void Preferences::DeleteKey(std::string_view key) {
    Store().Erase(key);
}

void Preferences::DeleteAll() {
    Store().EraseAll();
}

void Preferences::Save() {
    Store().Save();
}

std::vector<std::pair<std::string, PreferenceValue>> Preferences::Entries() {
    return Store().ReadAll();
}

void Preferences::Open(const std::string& dataDirectory) {
    Close();
    Current() = std::make_unique<PreferenceStore>(PreferenceFile::OpenOrRecover(dataDirectory));
}

void Preferences::OpenInMemory() {
    Close();
    Current() = std::make_unique<PreferenceStore>(PreferenceDatabase::OpenMemory());
}

void Preferences::Close() {
    Current().reset();
}

bool Preferences::isOpen() {
    return Current() != nullptr;
}

std::string Preferences::databasePath() {
    return Current() ? Current()->database().path() : std::string();
}

std::size_t Preferences::heldChanges() {
    return Current() ? Current()->heldCount() : 0;
}

} // namespace engine
