/*
 * Saves RGBA pixels as PNG files, either from a buffer the caller holds or from the frame being
 * drawn, through a read-back queued on the window to run just before the swap.
 */
#include "engine/render/Screenshot.h"

#include "engine/core/Log.h"
#include "engine/render/Window.h"

#include <stb/stb_image_write.h>

#include <filesystem>

namespace engine {

bool Screenshot::WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width,
                          int height) {
    // The cast makes the whole product size_t, so large sizes do not overflow int; 540x960 needs
    // 2,073,600 bytes.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        Log::Error("screenshot {}: no picture to write ({}x{})", path, width, height);
        return false;
    }
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // With the error code, a folder that cannot be made does not throw; it shows up as a failed
    // write below.
    std::error_code ec;
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::Error("screenshot {}: cannot write the file", path);
        return false;
    }
    return true;
}

// True only means the capture is queued; `done` receives the real outcome.
bool Screenshot::CaptureAtSwap(const std::string& path, std::function<void(bool written)> done) {
    Window* window = Window::Current();
    if (!window) {
        Log::Error("screenshot {}: there is no window to read (headless run?)", path);
        return false;
    }
    window->RunBeforeSwap([window, path, done = std::move(done)] {
        std::vector<std::uint8_t> rgba;
        int width = 0, height = 0;
        bool ok = window->ReadPixels(rgba, width, height);
        // The window shows the frame opaque whatever alpha the drawing left behind.
        for (std::size_t i = 3; i < rgba.size(); i += 4)
            rgba[i] = 255;
        ok = ok && WritePng(path, rgba, width, height);
        if (ok) Log::Info("screenshot {} ({}x{})", path, width, height);
        if (done) done(ok);
    });
    return true;
}

} // namespace engine
