#pragma once

namespace engine {

/// Size of the drawing surface in pixels (the window's, or a fixed portrait size when headless).
class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    /// Dots per inch; 0 when unknown.
    static float dpi() { return dpi_; }
    /// Called by the window when it is made or resized, and by tests.
    static void SetSize(int width, int height, float dpi = 0.f) {
        width_ = width;
        height_ = height;
        dpi_ = dpi;
    }

private:
    static inline int width_ = 540;
    static inline int height_ = 960;
    static inline float dpi_ = 0.f;
};

} // namespace engine
