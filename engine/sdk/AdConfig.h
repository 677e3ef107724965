#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine::sdk {

/// Whether the consent dialog applies to the player, as the mediation SDK's configuration reports it.
enum class ConsentDialogState { Unknown, Applies, DoesNotApply };

/// How a shown full-screen advertisement ends when nobody watches it (headless runs).
enum class WatchMode {
    /// Watched to the end: a rewarded video pays.
    Full,
    /// Closed before the end: nothing is paid.
    Early,
    /// The advertisement fails to display.
    Fail,
};

/// The behaviour of the ad-mediation stand-in, from FLOATFALL_ADS: a comma list of words such as
/// "fill=0.8,latency=1.5,display-fail=0.05,watch=full,consent=applies". The presets "none" (nothing
/// ever loads) and "always" (every load succeeds at once, every video is watched to the end) set
/// every value; later words change what earlier ones set.
struct AdConfig {
    /// Share of loads that succeed, 0..1.
    double fill = 1.0;
    /// Mean seconds (game time) a load takes; each load takes 0.5 to 1.5 times this.
    double latencySeconds = 0.0;
    /// Share of shows that fail to display, 0..1.
    double displayFail = 0.0;
    WatchMode watch = WatchMode::Full;
    ConsentDialogState consent = ConsentDialogState::DoesNotApply;

    /// The windowed game's default: some loads fail, loads take a while, the consent dialog applies.
    static constexpr std::string_view WindowedDefault =
        "fill=0.8,latency=1.5,display-fail=0.05,watch=full,consent=applies";
    /// The headless runner's default.
    static constexpr std::string_view HeadlessDefault = "always";

    /// The configuration `text` describes; nothing, with `error` naming the word and what is wrong,
    /// when a word is unknown or a value out of range.
    static std::optional<AdConfig> Parse(std::string_view text, std::string& error);
};

} // namespace engine::sdk
