#pragma once

#include <array>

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
    /// Mesh triangles drawn per layer of their objects (water, platforms, characters, ...).
    std::array<int, 32> trianglesByLayer{};
    /// Share of the window's width and height the scene was drawn at.
    float scale = 1.f;
    /// Whether the picture is one drawn earlier and kept while the scene is held (HoldScene).
    bool held = false;
};

/// Draws the 3D scene for every enabled camera (ascending depth) at Render order 100: clear or
/// sky, opaque meshes as instanced batches, blob shadows, transparent meshes back to front, then
/// particles. Below a render scale of 1 (RenderScale) the cameras draw into an offscreen buffer that
/// is then scaled up onto the window, before the user interface draws at the window's full size.
/// While something holds the scene still (a full-screen popup's backdrop covers it), it is drawn
/// once and that picture is shown again every frame. Cameras marked `overUserInterface` draw the same way,
/// with no fog, when the user interface asks for them (RenderOverUserInterface). Joins the frame loop when
/// the window opens; draws nothing without one.
class SceneRenderer {
public:
    static constexpr int Order = 100;

    /// Joins the frame loop (idempotent). The window calls it.
    static void Install();
    /// Deletes every GL object; the window calls it before its context goes away.
    static void ReleaseGpu();
    static const RenderStats& lastFrame();
    /// Whether an enabled camera is marked to draw over the user interface.
    static bool hasCamerasOverUserInterface();
    /// `holder` asks for the scene to stay still behind it (true) or lets it go (false); the scene
    /// is drawn anew once nothing holds it. Holding twice is holding once.
    static void HoldScene(const void* holder, bool hold);
    static bool sceneHeld();
    /// Draws those cameras now, over whatever has been drawn (the user interface calls it from its
    /// own draw, so that advertisements and debug windows still cover them).
    static void RenderOverUserInterface();
};

} // namespace engine
