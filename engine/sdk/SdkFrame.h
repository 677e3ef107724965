#pragma once

namespace engine::sdk {

/// Joins the outside SDKs' stand-ins to the frame loop: at the start of each frame (after input,
/// before the UI's events) the SDK clock moves to the engine's unscaled time and a shown
/// advertisement takes the pointer; after the UI is drawn the shown advertisement and the banner
/// are drawn over everything (with a window). An engine reset resets every stand-in.
class SdkFrame {
public:
    /// BeginFrame order: after input (−1000), before the UI's event system (−900).
    static constexpr int BeginOrder = -950;
    /// Render order: over the UI (200) and under the debug overlay (900).
    static constexpr int DrawOrder = 800;

    /// Main thread; safe to call any number of times (every stand-in calls it when first used).
    static void Install();
};

} // namespace engine::sdk
