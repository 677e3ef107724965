/*
 * Collects frame times and, while shown, draws a small ImGui window of figures followed by the
 * registered debug panels. Install hooks the file's single overlay object into the engine's
 * systems and adds a key listener; the listener, SetVisible and the window's close button all
 * write the same visible flag. Render records a frame time on each call, then stops unless the
 * flag is set and an ImGui frame is open. Panels draw through a canvas made anew for each drawn
 * frame, which sends text to the window and lines to the background.
 */
#include "engine/render/DebugOverlay.h"

#include "engine/core/DebugPanels.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ImGuiLayer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Window.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <numeric>

namespace engine {

namespace {

// Counts the object itself plus its whole subtree by recursion, so a leaf gives 1 and a parent
// with two leaves gives 3.
int CountTree(const GameObject& object) {
    int count = 1;
    const Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i)
        count += CountTree(t.GetChild(i)->gameObject());
    return count;
}

ImU32 ToImColor(const Color& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

// Panels' text goes into the overlay window; their lines are projected through the main camera and
// drawn behind every window, over the scene.
class OverlayCanvas final : public DebugCanvas {
public:
    // A null camera is allowed: text still appears and lines are skipped.
    explicit OverlayCanvas(const Camera* camera) : camera_(camera) {}
    void Text(std::string_view line) override {
        ImGui::TextUnformatted(line.data(), line.data() + line.size());
    }
    void Line(const Vector3& from, const Vector3& to, const Color& color) override {
        if (!camera_) return;
        const Vector3 a = camera_->WorldToScreenPoint(from);
        const Vector3 b = camera_->WorldToScreenPoint(to);
        // One end at or before the near plane drops the whole line; it is not clipped to the
        // visible part.
        if (a.z <= camera_->nearClipPlane || b.z <= camera_->nearClipPlane) return; // behind the eye
        // Screen points count from the bottom; ImGui's from the top.
        const float height = static_cast<float>(camera_->pixelHeight());
        // With a height of 720, a point at y = 700 from the bottom lands at 20 from the top.
        ImGui::GetBackgroundDrawList()->AddLine(ImVec2(a.x, height - a.y), ImVec2(b.x, height - b.y),
                                                ToImColor(color));
    }

private:
    const Camera* camera_;
};

class OverlaySystem final : public EngineSystem {
public:
    bool visible = false;

    void Render() override {
        // Recorded before the visibility check, so the average is already up to date when the
        // window is opened.
        frameTimes_[next_] = Time::unscaledDeltaTime();
        next_ = (next_ + 1) % frameTimes_.size();
        // The first second's average counts only the frames seen so far.
        filled_ = std::min(filled_ + 1, frameTimes_.size());
        if (!visible || !ImGuiLayer::frameOpen()) return;
        // Slots not yet written are zero, so summing the whole array is harmless: three frames of
        // 0.02 s give 0.06 / 3 = 0.02.
        const float average =
            std::accumulate(frameTimes_.begin(), frameTimes_.end(), 0.f) / static_cast<float>(filled_);
        const RenderStats& stats = SceneRenderer::lastFrame();
        ImGui::SetNextWindowPos(ImVec2(8.f, 8.f), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowBgAlpha(0.7f);
        ImGui::Begin("Debug (F1)", &visible,
                     ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing);
        ImGui::Text("frame %.2f ms (%.0f fps)", average * 1000.f, average > 0.f ? 1.f / average : 0.f);
        ImGui::Text("objects %d", DebugOverlay::CountObjects());
        ImGui::Text("draw calls %d, triangles %d", stats.drawCalls, stats.triangles);
        ImGui::Text("meshes %d drawn, %d culled", stats.meshesDrawn, stats.meshesCulled);
        ImGui::Text("particles %d, shadows %d", stats.particles, stats.shadows);
        OverlayCanvas canvas(Camera::main());
        for (const DebugPanels::Panel& panel : DebugPanels::All()) {
            if (!ImGui::CollapsingHeader(panel.name.c_str())) continue;
            // The panel's name scopes the IDs of its widgets, so equal labels in two panels do not
            // clash.
            ImGui::PushID(panel.name.c_str());
            panel.draw(canvas);
            ImGui::PopID();
        }
        // ImGui needs End after each Begin, even when the window is collapsed, so Begin's result
        // is not tested.
        ImGui::End();
    }

private:
    std::array<float, 60> frameTimes_{};
    std::size_t next_ = 0;
    std::size_t filled_ = 0;
};

OverlaySystem overlay;

} // namespace

void DebugOverlay::Install() {
#ifndef NDEBUG
    // The static makes the listener register once however often Install runs; a second one would
    // flip the flag back on the same key press. Holding the key sends repeats, which are ignored.
    static const int listener = Window::AddEventListener([](const SDL_Event& event) {
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1 && event.key.repeat == 0)
            overlay.visible = !overlay.visible;
    });
    (void)listener;
    Engine::AddSystem(&overlay, Order);
#endif
}

bool DebugOverlay::visible() {
    return overlay.visible;
}

void DebugOverlay::SetVisible(bool visible) {
    overlay.visible = visible;
}

int DebugOverlay::CountObjects() {
    int count = 0;
    for (const Scene* scene : SceneManager::loadedScenes())
        for (const GameObject* root : scene->GetRootGameObjects())
            count += CountTree(*root);
    return count;
}

} // namespace engine
