/*
 * Checks command-line values for CLI11 and words the refusals. Each validator is a static built at
 * the first call and shared afterwards; its function returns an empty string to accept a value and
 * the message to refuse it. The window size check uses the same parser that later reads the size.
 */
#include "app/OptionChecks.h"

#include "engine/render/RenderScale.h"

#include <charconv>
#include <filesystem>
#include <limits>
#include <string_view>

namespace floatfall {

const CLI::Validator& FrameCount() {
    static const CLI::Validator check(
        [](std::string& text) -> std::string {
            long long value = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            // from_chars stops at the first character that does not fit, so "12a" ends early and
            // is refused. Overflow is left to the next check, because the digits are still
            // consumed to the end.
            if (text.empty() || error == std::errc::invalid_argument || end != text.data() + text.size())
                return "not a number: \"" + text + "\"";
            // The value is read as long long, so 2147483648 can be read and then refused, while
            // 2147483647 passes.
            if (error == std::errc::result_out_of_range || value > std::numeric_limits<int>::max())
                return "too many frames: " + text;
            if (value < 0) return "cannot be negative: " + text;
            return {};
        },
        "FRAMES");
    return check;
}

const CLI::Validator& DataDirectoryPath() {
    static const CLI::Validator check(
        [](std::string& text) -> std::string {
            if (text.empty()) return "needs a folder, not an empty path";
            // With an error code, status does not throw. A path that does not exist passes the
            // check below, since only an existing non-folder is refused.
            std::error_code ec;
            const auto status = std::filesystem::status(text, ec);
            if (std::filesystem::exists(status) && !std::filesystem::is_directory(status))
                return "\"" + text + "\" is a file, not a folder";
            return {};
        },
        "DIR");
    return check;
}

namespace {

/// Sides smaller than this leave no room for a single button; larger ones exceed what GL drivers
/// give a window.
constexpr int SmallestSide = 64;
constexpr int LargestSide = 8192;

/// The side in `text`, or -1 when it is not a plain positive number.
int ReadSide(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Empty, overflowing and partly numeric text all become -1, which lies below SmallestSide and
    // so fails the caller's range check.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return -1;
    return value;
}

} // namespace

bool ParseWindowSize(const std::string& text, int& width, int& height) {
    // Splits at the first lower-case x. In "720x1280x2" the second side is "1280x2", which
    // ReadSide refuses.
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    const int w = ReadSide(std::string_view(text).substr(0, x));
    const int h = ReadSide(std::string_view(text).substr(x + 1));
    if (w < SmallestSide || h < SmallestSide || w > LargestSide || h > LargestSide) return false;
    // Written only after both sides have passed, so a bad height cannot leave a new width behind.
    width = w;
    height = h;
    return true;
}

const CLI::Validator& WindowSize() {
    static const CLI::Validator check(
        [](std::string& text) -> std::string {
            // The sizes are discarded here; only the verdict counts.
            int width = 0, height = 0;
            if (ParseWindowSize(text, width, height)) return {};
            return "not a window size: \"" + text + "\" (WIDTHxHEIGHT, each side " +
                   std::to_string(SmallestSide) + " to " + std::to_string(LargestSide) + ")";
        },
        "WxH");
    return check;
}

const CLI::Validator& RenderScaleText() {
    static const CLI::Validator check(
        [](std::string& text) -> std::string {
            if (engine::RenderScaleSetting::Parse(text)) return {};
            return "not a render scale: \"" + text + "\" (auto, or a number from 0.6 to 1.0)";
        },
        "auto|0.6..1.0");
    return check;
}

std::string OneLineFailure(const CLI::App*, const CLI::Error& error) {
    // CLI11 hands its failure formatter the app as well, so the parameter stays although only the
    // error's text is used.
    return std::string(error.what()) + "\n";
}

} // namespace floatfall
