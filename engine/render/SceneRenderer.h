#pragma once

namespace engine {

/// What the last rendered frame cost.
struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    /// Mesh sub-meshes drawn, and renderers skipped as outside every camera's view.
    int meshesDrawn = 0;
    int meshesCulled = 0;
    int particles = 0;
    int shadows = 0;
};

/// Draws the 3D scene for every enabled camera (ascending depth) at Render order 100: clear or
/// sky, opaque meshes as instanced batches, blob shadows, transparent meshes back to front, then
/// particles. Cameras marked `overUserInterface` draw the same way after the ImGui draw instead,
/// with no fog. Joins the frame loop when the window opens; draws nothing without one.
class SceneRenderer {
public:
    static constexpr int Order = 100;
    /// Right after the ImGui draw (ImGuiLayer::PresentOrder), before the swap.
    static constexpr int OverUserInterfaceOrder = 1001;

    /// Joins the frame loop (idempotent). The window calls it.
    static void Install();
    /// Deletes every GL object; the window calls it before its context goes away.
    static void ReleaseGpu();
    static const RenderStats& lastFrame();
};

} // namespace engine
