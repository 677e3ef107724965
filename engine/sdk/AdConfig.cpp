/*
 * Turns a comma list of settings into an AdConfig. Parse walks the list from left to right,
 * handles the two presets itself and passes each other word to ApplyWord, which either writes one
 * field or returns the text of a complaint. The first complaint ends the parse, so the caller
 * never gets a half-applied configuration.
 */
#include "engine/sdk/AdConfig.h"

#include <charconv>
#include <cmath>

namespace engine::sdk {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// The whole text must be one number: "1.5x" fails because from_chars stops before the end. It also
// reads "nan", which would slip through the callers' range checks, since every comparison with it
// is false; isfinite stops that.
bool ParseNumber(std::string_view text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end && std::isfinite(out);
}

// One "key=value" word; an empty string when it was applied, else what is wrong.
std::string ApplyWord(std::string_view key, std::string_view value, AdConfig& config) {
    auto share = [&](double& field) -> std::string {
        double v = 0.0;
        if (!ParseNumber(value, v) || v < 0.0 || v > 1.0) return "wants a number from 0 to 1";
        field = v;
        return {};
    };
    if (key == "fill") return share(config.fill);
    if (key == "display-fail") return share(config.displayFail);
    if (key == "latency") {
        double v = 0.0;
        if (!ParseNumber(value, v) || v < 0.0 || v > 3600.0) return "wants seconds from 0 to 3600";
        config.latencySeconds = v;
        return {};
    }
    if (key == "watch") {
        if (value == "full")
            config.watch = WatchMode::Full;
        else if (value == "early")
            config.watch = WatchMode::Early;
        else if (value == "fail")
            config.watch = WatchMode::Fail;
        else
            return "wants full, early or fail";
        return {};
    }
    if (key == "consent") {
        if (value == "applies")
            config.consent = ConsentDialogState::Applies;
        else if (value == "does-not-apply")
            config.consent = ConsentDialogState::DoesNotApply;
        else if (value == "unknown")
            config.consent = ConsentDialogState::Unknown;
        else
            return "wants applies, does-not-apply or unknown";
        return {};
    }
    // Parse looks for the opening "is not" to tell an unknown key from a known one that lacks its
    // value, so keep that beginning here and out of the other messages.
    return "is not a setting (fill, latency, display-fail, watch, consent, or the presets none and always)";
}

} // namespace

std::optional<AdConfig> AdConfig::Parse(std::string_view text, std::string& error) {
    AdConfig config;
    std::size_t start = 0;
    // The bound includes text.size() so that a trailing comma yields one last empty word, which is
    // skipped. "fill=1," has size 7: after the comma start is 7, then 8, and the loop ends.
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string_view word = Trim(
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        start = comma == std::string_view::npos ? text.size() + 1 : comma + 1;
        if (word.empty()) continue;
        if (word == "always") {
            // A preset discards what came before it: "latency=2,none" has no latency, while
            // "none,latency=2" keeps both.
            config = AdConfig{};
            continue;
        }
        if (word == "none") {
            config = AdConfig{};
            config.fill = 0.0;
            continue;
        }
        const std::size_t equals = word.find('=');
        const std::string_view key = Trim(word.substr(0, equals));
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view{} : Trim(word.substr(equals + 1));
        std::string problem = ApplyWord(key, value, config);
        // A bare "fill" reaches ApplyWord with an empty value, which every known key rejects; that
        // complaint is replaced by a clearer one. A bare unknown word keeps its own.
        if (equals == std::string_view::npos && problem.rfind("is not", 0) != 0)
            problem = "needs a value (" + std::string(key) + "=...)";
        if (!problem.empty()) {
            error = "FLOATFALL_ADS: \"" + std::string(word) + "\" " + problem;
            return std::nullopt;
        }
    }
    return config;
}

} // namespace engine::sdk
