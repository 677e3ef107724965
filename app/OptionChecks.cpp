#include "app/OptionChecks.h"

#include <charconv>
#include <filesystem>
#include <limits>

namespace floatfall {

const CLI::Validator& FrameCount() {
    static const CLI::Validator check(
        [](std::string& text) -> std::string {
            long long value = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (text.empty() || error == std::errc::invalid_argument || end != text.data() + text.size())
                return "not a number: \"" + text + "\"";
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
            std::error_code ec;
            const auto status = std::filesystem::status(text, ec);
            if (std::filesystem::exists(status) && !std::filesystem::is_directory(status))
                return "\"" + text + "\" is a file, not a folder";
            return {};
        },
        "DIR");
    return check;
}

std::string OneLineFailure(const CLI::App*, const CLI::Error& error) {
    return std::string(error.what()) + "\n";
}

} // namespace floatfall
