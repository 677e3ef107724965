#include "engine/render/ImGuiLayer.h"

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Window.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_internal.h> // ImTextCharFromUtf8

#include <algorithm>
#include <cfloat>

namespace engine {

namespace {

constexpr float BakedSizes[] = {16.f, 32.f, 64.f};
constexpr int BakedSizeCount = static_cast<int>(sizeof(BakedSizes) / sizeof(BakedSizes[0]));

struct LayerState {
    ImGuiContext* context = nullptr;
    GlyphAtlas glyphs;
    bool frameOpen = false;
    bool backendsReady = false;
    int eventListener = 0;
};

LayerState& State() {
    static LayerState state;
    return state;
}

/// Builds the atlas again with the characters texts asked for and, with a window, uploads it. The
/// CPU pixels are dropped once uploaded (or at once headless): the atlas keeps only glyph metrics.
void RebuildGlyphs(LayerState& s) {
    if (s.backendsReady) ImGui_ImplOpenGL3_DestroyFontsTexture();
    s.glyphs.BuildPending();
    if (s.backendsReady) ImGui_ImplOpenGL3_CreateFontsTexture();
    ImGui::GetIO().Fonts->ClearTexData();
}

/// Opens the ImGui frame before the UI draws (order 150).
class FrameBeginSystem final : public EngineSystem {
public:
    void Render() override {
        LayerState& s = State();
        if (s.frameOpen) ImGui::EndFrame();
        // The atlas cannot change inside a frame; characters asked for in the last one join it now.
        if (s.glyphs.hasPending()) RebuildGlyphs(s);
        ImGuiIO& io = ImGui::GetIO();
        if (s.backendsReady) {
            ImGui_ImplOpenGL3_NewFrame();
            ImGui_ImplSDL2_NewFrame();
            // The game works in drawable pixels (engine::Screen); ImGui follows so that one unit
            // is one pixel at any DPI.
            const ImVec2 scale = io.DisplayFramebufferScale;
            io.DisplaySize =
                ImVec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
            io.DisplayFramebufferScale = ImVec2(1.f, 1.f);
            if (io.MousePos.x != -FLT_MAX)
                io.MousePos = ImVec2(io.MousePos.x * scale.x, io.MousePos.y * scale.y);
        } else {
            io.DisplaySize = ImVec2(static_cast<float>(std::max(1, Screen::width())),
                                    static_cast<float>(std::max(1, Screen::height())));
        }
        const float dt = Time::unscaledDeltaTime();
        io.DeltaTime = dt > 0.f ? dt : 1.f / 60.f;
        ImGui::NewFrame();
        s.frameOpen = true;
    }
    void OnReset() override {
        LayerState& s = State();
        if (s.frameOpen) ImGui::EndFrame();
        s.frameOpen = false;
    }
};

/// Closes the frame and draws it over the scene (order 1000); the window swaps right after.
class PresentSystem final : public EngineSystem {
public:
    void Render() override {
        LayerState& s = State();
        if (!s.frameOpen) return;
        ImGui::Render();
        s.frameOpen = false;
        if (s.backendsReady) ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    }
};

FrameBeginSystem frameBegin;
PresentSystem present;

} // namespace

void ImGuiLayer::EnsureContext() {
    LayerState& s = State();
    if (s.context) return;
    IMGUI_CHECKVERSION();
    s.context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // No imgui.ini or log files next to the game.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize = ImVec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    ImGui::StyleColorsDark();

    s.glyphs.Create(*io.Fonts, BakedSizes, BakedSizeCount);
    io.FontDefault = s.glyphs.font(0, false);
    // Headless runs measure and lay out text from the glyph metrics alone.
    io.Fonts->ClearTexData();

    Engine::AddSystem(&frameBegin, FrameBeginOrder);
    Engine::AddSystem(&present, PresentOrder);
}

bool ImGuiLayer::hasContext() {
    return State().context != nullptr;
}

bool ImGuiLayer::frameOpen() {
    return State().frameOpen;
}

ImFont* ImGuiLayer::FontForSize(float pixelSize, bool bold) {
    EnsureContext();
    const GlyphAtlas& glyphs = State().glyphs;
    for (int i = 0; i < BakedSizeCount; ++i)
        if (BakedSizes[i] >= pixelSize) return glyphs.font(i, bold);
    return glyphs.largest(bold);
}

const ImFontGlyph* ImGuiLayer::FindGlyph(ImFont* font, char32_t c) {
    LayerState& s = State();
    const ImFontGlyph* glyph = s.glyphs.Find(font, c);
    if (!s.glyphs.hasPending() || s.frameOpen) return glyph;
    RebuildGlyphs(s);
    return s.glyphs.Find(font, c);
}

int ImGuiLayer::atlasGeneration() {
    EnsureContext();
    return State().glyphs.generation();
}

ImVec2 ImGuiLayer::CalcTextSize(std::string_view text, float pixelSize, float wrapWidth, bool bold) {
    ImFont* font = FontForSize(pixelSize, bold);
    for (const char *at = text.data(), *end = text.data() + text.size(); at < end;) {
        unsigned int c = 0;
        at += ImTextCharFromUtf8(&c, at, end);
        FindGlyph(font, c);
    }
    return font->CalcTextSizeA(pixelSize, FLT_MAX, wrapWidth, text.data(), text.data() + text.size());
}

const float* ImGuiLayer::bakedSizes(int& count) {
    count = BakedSizeCount;
    return BakedSizes;
}

bool ImGuiLayer::usingFallbackFont() {
    EnsureContext();
    return State().glyphs.usingFallbackFont();
}

void ImGuiLayer::AttachWindow(SDL_Window* window, void* glContext) {
    EnsureContext();
    LayerState& s = State();
    if (s.backendsReady) return;
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    // Uploads the atlas now (the backend would at its first frame) so its pixels can be dropped.
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    ImGui::GetIO().Fonts->ClearTexData();
    s.backendsReady = true;
    s.eventListener =
        Window::AddEventListener([](const SDL_Event& event) { ImGui_ImplSDL2_ProcessEvent(&event); });
}

void ImGuiLayer::DetachWindow() {
    LayerState& s = State();
    if (!s.backendsReady) return;
    if (s.frameOpen) {
        ImGui::EndFrame();
        s.frameOpen = false;
    }
    Window::RemoveEventListener(s.eventListener);
    s.eventListener = 0;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    s.backendsReady = false;
}

} // namespace engine
