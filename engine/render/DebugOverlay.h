#pragma once

namespace engine {

/// A small ImGui window with frame time, object count and the renderer's draw calls, toggled with
/// F1 in development builds (those without NDEBUG). Drawn at Render order 900, over the UI. Below the
/// figures, one expandable section per registered debug panel (see DebugPanels).
class DebugOverlay {
public:
    static constexpr int Order = 900;
    /// Joins the frame loop and listens for F1 (the window calls it; nothing in release builds).
    static void Install();
    static bool visible();
    static void SetVisible(bool visible);
    /// Game objects in the loaded scenes, children included.
    static int CountObjects();
};

} // namespace engine
