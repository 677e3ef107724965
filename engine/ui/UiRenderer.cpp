/*
 * Turns the user interface into triangles each frame and hands them to ImGui. UiRenderer::Build
 * fills a UiDrawList from the 3D labels and from the layers CollectUi returns; UiSystem keeps that
 * list in lastFrame, and Submit copies it into ImGui's vertex and index buffers. The single
 * UiSystem registers itself with the engine while the program's statics are initialised, together
 * with a second system that runs EventSystem. Submit needs an open ImGui frame, so Render checks
 * for one first.
 */
#include "engine/ui/UiRenderer.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/ImGuiLayer.h"
#include "engine/render/RenderOmissions.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMesh3D.h"
#include "engine/ui/UiScene.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

/// Copies the geometry into ImGui's background list; ImGui's pixels have y down.
void Submit(const UiDrawList& list) {
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    const float height = static_cast<float>(Screen::height());
    const ImTextureID fontTexture = ImGui::GetIO().Fonts->TexID;
    const Vector2 white = Font::whitePixelUv();
    const ImVec2 displayMax = ImGui::GetIO().DisplaySize;
    for (const UiBatch& b : list.batches()) {
        if (b.indices.empty()) continue;
        ImVec2 clipMin(0.f, 0.f), clipMax = displayMax;
        if (b.clipped) {
            // Flipping y swaps the edges: the clip's yMax gives the smaller ImGui y. With height
            // 1080, a clip from y 100 to 300 becomes 780 to 980.
            clipMin = ImVec2(b.clip.x, height - b.clip.yMax());
            clipMax = ImVec2(b.clip.xMax(), height - b.clip.y);
        }
        if (clipMax.x <= clipMin.x || clipMax.y <= clipMin.y) continue;
        draw->PushClipRect(clipMin, clipMax, true);
        draw->PushTextureID(b.texture ? static_cast<ImTextureID>(b.texture) : fontTexture);
        // Untextured batches use the font atlas and sample its white pixel, so the vertex colour
        // comes out unchanged.
        const bool flat = b.texture == nullptr;
        // 16-bit indices: hand the triangles over in pieces ImGui can address.
        constexpr std::size_t MaxVertices = 60000;
        std::size_t start = 0;
        while (start < b.indices.size()) {
            std::size_t end = start;
            std::uint32_t lo = UINT32_MAX, hi = 0;
            // Takes whole triangles while the span from the lowest to the highest vertex index
            // fits, unused vertices in between included. Indices 0 to 59999 just fit; a triangle
            // that also reaches 60000 is left for the next piece.
            while (end < b.indices.size()) {
                std::uint32_t tlo = lo, thi = hi;
                for (std::size_t k = end; k < end + 3; ++k) {
                    tlo = std::min(tlo, b.indices[k]);
                    thi = std::max(thi, b.indices[k]);
                }
                if (thi - tlo + 1 > MaxVertices) break;
                lo = tlo, hi = thi, end += 3;
            }
            const int vertexCount = static_cast<int>(hi - lo + 1);
            draw->PrimReserve(static_cast<int>(end - start), vertexCount);
            // Read after PrimReserve, which may start a new vertex offset and reset this counter,
            // and before PrimWriteVtx, which advances it.
            const ImDrawIdx base = static_cast<ImDrawIdx>(draw->_VtxCurrentIdx);
            // Copies the whole span, so that an index only needs a shift: with lo 100 and base 40,
            // index 103 becomes 43.
            for (std::uint32_t v = lo; v <= hi; ++v) {
                const UiVertex& u = b.vertices[v];
                const Vector2 uv = flat ? white : u.uv;
                draw->PrimWriteVtx(
                    ImVec2(u.position.x, height - u.position.y), ImVec2(uv.x, uv.y),
                    ImGui::ColorConvertFloat4ToU32(ImVec4(u.color.r, u.color.g, u.color.b, u.color.a)));
            }
            for (std::size_t k = start; k < end; ++k)
                draw->PrimWriteIdx(static_cast<ImDrawIdx>(base + (b.indices[k] - lo)));
            start = end;
        }
        draw->PopTextureID();
        draw->PopClipRect();
    }
    // Models shown inside screens go over the whole user interface but under ImGui's windows and
    // foreground (advertisements, debug panels); ImGui restores its own state after them.
    if (SceneRenderer::hasCamerasOverUserInterface()) {
        // Only queued here; it runs when the backend replays the list, after the geometry added
        // above.
        draw->AddCallback(
            [](const ImDrawList*, const ImDrawCmd*) { SceneRenderer::RenderOverUserInterface(); }, nullptr);
        draw->AddCallback(ImDrawCallback_ResetRenderState, nullptr);
    }
}

class UiSystem final : public EngineSystem {
public:
    UiSystem() {
        Engine::AddSystem(&events_, EventSystem::SystemOrder);
        Engine::AddSystem(this, UiRenderer::RenderOrder);
    }
    void AfterLateUpdate() override { Graphic::StepFades(Time::unscaledDeltaTime(), Time::deltaTime()); }
    void Render() override {
        ImGuiLayer::EnsureContext();
        UiRenderer::Build(lastFrame);
        // Headless, nothing draws ImGui's lists: the geometry stays in lastFrame for inspection.
        if (ImGuiLayer::frameOpen() && !Application::isHeadless() && !RenderOmissions::Omits("ui"))
            Submit(lastFrame);
    }
    void OnReset() override { lastFrame.Clear(); }

    UiDrawList lastFrame;

private:
    // A separate object because AddSystem takes one order per registration, and events have their
    // own.
    struct Events final : EngineSystem {
        void BeginFrame() override { EventSystem::Process(); }
        void OnReset() override { EventSystem::Reset(); }
    } events_;
};

// Built on the first call, so UiRenderer::lastFrame also works before `registered` is initialised.
UiSystem& System() {
    static UiSystem system;
    return system;
}

// Exists for its initialiser: calling System() at start-up constructs the system, which registers
// it.
[[maybe_unused]] const bool registered = (System(), true);

} // namespace

void UiRenderer::Build(UiDrawList& list) {
    list.Clear();
    TextMesh3D::PopulateAll(list);
    // Comes before CollectUi, whose walk reads world rectangles to work out the clips.
    Canvas::ForceUpdateCanvases();
    // Lives until Build returns, so it covers the walk and the Populate calls alike.
    const RectTransform::SteadyScope steady;
    for (const UiLayer& layer : CollectUi())
        for (const UiElement& e : layer.elements) {
            if (!e.draws) continue;
            Graphic* g = e.graphic;
            RectTransform* rect = g->rectTransform();
            if (!rect) continue;
            rect->SyncTransform();
            GraphicContext ctx;
            ctx.localToScreen = g->transform().localToWorldMatrix();
            ctx.alpha = e.alpha;
            const Vector3 scale = g->transform().lossyScale();
            // The sign is dropped for mirrored graphics and zero falls back to 1, so the scale
            // stays positive: -2 gives 2, 0 gives 1.
            ctx.pixelScale = std::abs(scale.y) > 0.f ? std::abs(scale.y) : 1.f;
            // Points into the layers of this loop, which are gone when Build returns; Populate
            // must not keep it.
            ctx.clip = e.clipped ? &e.clip : nullptr;
            if (e.clipped && e.clip.empty()) continue;
            g->Populate(list, ctx);
        }
}

// Refers to the live list, which the next Render overwrites; copy it to compare frames.
const UiDrawList& UiRenderer::lastFrame() {
    return System().lastFrame;
}

} // namespace engine
