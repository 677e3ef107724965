#pragma once

namespace tarvix::common {

/// Facts about the device the game runs on.
class Device {
public:
    /// A notched phone whose layout needs safe margins. Never the case in this build.
    static inline bool iPhoneX = false;
    /// The screen is a tablet's: decided on the first query (written to the log) and remembered.
    static bool IsTablet();

    /// The tablet test: a diagonal of 6.5 inches or more when the screen's dots per inch are known,
    /// otherwise a short side at least 0.6 of the long one (phones are narrower).
    static bool LooksLikeTablet(int width, int height, float dpi);
};

} // namespace tarvix::common
