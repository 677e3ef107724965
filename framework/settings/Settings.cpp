/*
 * Maps each player value to one PrefStore key and holds no copy of it. Integer reads are floored
 * at 0, coin arithmetic is clamped to the int range, and the coin operations all end in SetCoin,
 * which stores the balance and then broadcasts it. Writing the current level can also raise the
 * highest one.
 */
#include "framework/settings/Settings.h"

#include "framework/events/EventDispatcher.h"
#include "framework/settings/PrefStore.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

#include <any>
#include <set>
#include <string>
#include <cstdint>
#include <limits>

namespace tarvix::common {

namespace {
// Takes the sum in 64 bits because an int sum would already have overflowed, which is undefined
// behaviour, before a check could see it.
int Saturated(std::int64_t value) {
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

/// A balance, level or counter: a negative stored value is no state the game can be in. It stays
/// stored (the next write replaces it) and is logged once.
int NonNegative(const std::string& key) {
    const int value = PrefStore::GetInt(key);
    if (value >= 0) return value;
    static std::set<std::string> logged;
    // insert reports true only for a new key and value pair, so COIN=-5 is logged once however
    // often it is read, while COIN=-7 gets its own line.
    if (logged.insert(fmt::format("{}={}", key, value)).second)
        engine::Log::Warning("Settings: \"{}\" holds {}, below 0; it reads as 0", key, value);
    return 0;
}
} // namespace

int Settings::SaturatedSum(int value, int step) {
    return Saturated(std::int64_t{value} + step);
}

int Settings::Coin() {
    return NonNegative(COIN);
}

void Settings::SetCoin(int value) {
    PrefStore::SetInt(COIN, value);
    // Sent after the write, so a listener that reads Coin() does not find the old balance.
    EventDispatcher::Instance().Dispatch(EventKey::OnCoinChanged, std::any(value));
}

int Settings::CurrentLevel() {
    return NonNegative(CURRENT_LEVEL);
}

void Settings::SetCurrentLevel(int value) {
    // A kill between the two writes must not leave LevelMax below the level.
    PrefStore::Transaction step;
    PrefStore::SetInt(CURRENT_LEVEL, value);
    // Both getters floor at 0, so a negative level compares as 0; a lower level leaves the maximum
    // alone.
    if (LevelMax() < CurrentLevel()) SetLevelMax(CurrentLevel());
    step.Commit();
}

int Settings::LevelMax() {
    return NonNegative(LEVEL_MAX);
}
void Settings::SetLevelMax(int value) {
    PrefStore::SetInt(LEVEL_MAX, value);
}
std::string Settings::PlayerName() {
    return PrefStore::GetString(PLAYER_NAME, "Player");
}
void Settings::SetPlayerName(const std::string& value) {
    PrefStore::SetString(PLAYER_NAME, value);
}
bool Settings::Rated() {
    return PrefStore::GetBool(RATED);
}
void Settings::SetRated(bool value) {
    PrefStore::SetBool(RATED, value);
}
int Settings::RateCount() {
    return NonNegative(RATE_COUNT);
}
void Settings::SetRateCount(int value) {
    PrefStore::SetInt(RATE_COUNT, value);
}
int Settings::RewardCount() {
    return NonNegative(REWARD_COUNT);
}
void Settings::SetRewardCount(int value) {
    PrefStore::SetInt(REWARD_COUNT, value);
}
bool Settings::Gdpr() {
    return PrefStore::GetBool(GDPR);
}
void Settings::SetGdpr(bool value) {
    PrefStore::SetBool(GDPR, value);
}
// No default is passed, so a volume that was never stored reads as 0.
float Settings::MusicVolume() {
    return PrefStore::GetFloat(MUSIC_VOLUME_KEY);
}
void Settings::SetMusicVolume(float value) {
    PrefStore::SetFloat(MUSIC_VOLUME_KEY, value);
}
float Settings::SfxVolume() {
    return PrefStore::GetFloat(SFX_VOLUME_KEY);
}
void Settings::SetSfxVolume(float value) {
    PrefStore::SetFloat(SFX_VOLUME_KEY, value);
}

// With 2147483600 coins, adding 100 stores 2147483647.
void Settings::AddCoin(int value) {
    SetCoin(Saturated(std::int64_t{Coin()} + value));
}

// Spending 50 from 20 stores -30; Coin() then reads 0, so a following AddCoin(10) gives 10.
void Settings::SpendCoin(int value) {
    SetCoin(Saturated(std::int64_t{Coin()} - value));
}

bool Settings::SpentCoin(int value) {
    // Read once, so the check and the subtraction use the same number: 100 covers 30 and leaves
    // 70.
    const int balance = Coin();
    if (balance < value) return false;
    SetCoin(Saturated(std::int64_t{balance} - value));
    return true;
}

} // namespace tarvix::common
