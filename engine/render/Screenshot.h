#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

/// Pictures of the rendered frame.
class Screenshot {
public:
    /// Writes RGBA rows (top row first) as a PNG file; false with the reason in the log.
    static bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width,
                         int height);
    /// Writes the frame now being drawn to `path` just before it is shown (after the UI), then
    /// calls `done` with the result. False at once when there is no window.
    static bool CaptureAtSwap(const std::string& path, std::function<void(bool written)> done = {});
};

} // namespace engine
