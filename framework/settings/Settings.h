#pragma once

#include <string>

namespace tarvix::common {

/// The player's economy and progress over the preference store; read on every access. Setting
/// `Coin` broadcasts EventKey::OnCoinChanged with the new balance (an int), on every write.
///
/// The balance, the levels and the counters read as 0 when a value below 0 is stored (logged once);
/// writes store what they are given.
class Settings {
public:
    static inline const std::string MUSIC_VOLUME_KEY = "MusicVolume";
    static inline const std::string SFX_VOLUME_KEY = "SfxVolume";
    static inline const std::string VIBRATE_KEY = "vibrate";
    static inline const std::string CURRENT_LEVEL = "CURRENT_LEVEL";
    static inline const std::string LEVEL_MAX = "LEVEL_MAX";
    static inline const std::string COIN = "COIN";
    static inline const std::string PLAYER_NAME = "PLAYER_NAME";
    static inline const std::string RATED = "RATED";
    static inline const std::string RATE_COUNT = "RATE_COUNT";
    static inline const std::string REWARD_COUNT = "REWARD_COUNT";
    static inline const std::string GDPR = "GDPR";

    static int Coin();
    static void SetCoin(int value);
    static int CurrentLevel();
    /// Also raises LevelMax when the new level is above it, in the same transaction.
    static void SetCurrentLevel(int value);
    static int LevelMax();
    static void SetLevelMax(int value);
    static std::string PlayerName();
    static void SetPlayerName(const std::string& value);
    static bool Rated();
    static void SetRated(bool value);
    static int RateCount();
    static void SetRateCount(int value);
    static int RewardCount();
    static void SetRewardCount(int value);
    static bool Gdpr();
    static void SetGdpr(bool value);
    static float MusicVolume();
    static void SetMusicVolume(float value);
    static float SfxVolume();
    static void SetSfxVolume(float value);

    /// `value` + `step`, held at the limits of a 32-bit integer instead of wrapping around: for every
    /// counter the game advances.
    static int SaturatedSum(int value, int step);

    // The balance saturates at the limits of a 32-bit integer instead of wrapping around.
    static void AddCoin(int value);
    /// Takes `value` with no check of the balance.
    static void SpendCoin(int value);
    /// Takes `value` when the balance covers it; false, with nothing changed or sent, otherwise.
    static bool SpentCoin(int value);
};

} // namespace tarvix::common
