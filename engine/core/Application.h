#pragma once

#include <string>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, IPhonePlayer, Android };

/// Process-wide facts and requests of the running game.
class Application {
public:
    static int targetFrameRate() { return targetFrameRate_; }
    /// Frames per second the windowed loop aims at; -1 means as fast as vsync allows.
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    /// Asks the main loop to end after this frame (OnApplicationQuit reaches every behaviour).
    static void Quit() { quitRequested_ = true; }
    static bool quitRequested() { return quitRequested_; }
    static RuntimePlatform platform() { return RuntimePlatform::LinuxPlayer; }
    static bool isMobilePlatform() { return false; }
    static bool isHeadless() { return headless_; }
    static void SetHeadless(bool headless) { headless_ = headless; }
    static bool isFocused() { return focused_; }
    /// Root of the shipped content (scenes, prefabs, data assets, sounds, pictures).
    static const std::string& contentDirectory() { return contentDirectory_; }
    static void SetContentDirectory(std::string dir) { contentDirectory_ = std::move(dir); }
    /// Where the player's data lives (preference database, analytics files); empty until set.
    static const std::string& persistentDataPath() { return persistentDataPath_; }
    static void SetPersistentDataPath(std::string dir) { persistentDataPath_ = std::move(dir); }
    static const std::string& version() { return version_; }
    static const std::string& identifier() { return identifier_; }
    static void ResetForTests() {
        quitRequested_ = false;
        focused_ = true;
    }

private:
    friend class Engine;
    static inline int targetFrameRate_ = 60;
    static inline bool quitRequested_ = false;
    static inline bool headless_ = false;
    static inline bool focused_ = true;
    static inline std::string contentDirectory_ = "content";
    static inline std::string persistentDataPath_;
    static inline std::string version_ = "1.0.0";
    static inline std::string identifier_ = "com.floatfall.game";
};

} // namespace engine
