#include "engine/render/ImGuiLayer.h"

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Gl.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Window.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_internal.h> // ImTextCharFromUtf8

#include <algorithm>
#include <cfloat>
#include <cstdint>

namespace engine {

namespace {

constexpr float BakedSizes[] = {16.f, 32.f, 64.f};
constexpr int BakedSizeCount = static_cast<int>(sizeof(BakedSizes) / sizeof(BakedSizes[0]));

struct LayerState {
    ImGuiContext* context = nullptr;
    GlyphAtlas glyphs;
    bool frameOpen = false;
    bool backendsReady = false;
    GLuint atlasTexture = 0; // ours, not the backend's
    int eventListener = 0;
};

LayerState& ImGuiState() {
    static LayerState state;
    return state;
}

/// Replaces the atlas texture with one of its coverage alone, a quarter of ImGui's white RGBA copy:
/// the swizzle reads it back as (1, 1, 1, coverage), the same texels. Then the CPU pixels go; the
/// atlas keeps only the glyph metrics.
void UploadGlyphs(LayerState& s) {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    if (s.atlasTexture) glDeleteTextures(1, &s.atlasTexture);
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGenTextures(1, &s.atlasTexture);
    glBindTexture(GL_TEXTURE_2D, s.atlasTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(s.atlasTexture)));
    atlas.ClearTexData();
}

/// Builds the atlas again with the characters texts asked for and, with a window, uploads it.
void RebuildGlyphs(LayerState& s) {
    s.glyphs.BuildPending();
    if (s.backendsReady)
        UploadGlyphs(s);
    else
        ImGui::GetIO().Fonts->ClearTexData();
}

/// Opens the ImGui frame before the UI draws (order 150).
class FrameBeginSystem final : public EngineSystem {
public:
    void Render() override {
        LayerState& s = ImGuiState();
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
        LayerState& s = ImGuiState();
        if (s.frameOpen) ImGui::EndFrame();
        s.frameOpen = false;
    }
};

/// Closes the frame and draws it over the scene (order 1000); the window swaps right after.
class PresentSystem final : public EngineSystem {
public:
    void Render() override {
        LayerState& s = ImGuiState();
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
    LayerState& s = ImGuiState();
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
    return ImGuiState().context != nullptr;
}

bool ImGuiLayer::frameOpen() {
    return ImGuiState().frameOpen;
}

ImFont* ImGuiLayer::FontForSize(float pixelSize, bool bold) {
    EnsureContext();
    const GlyphAtlas& glyphs = ImGuiState().glyphs;
    for (int i = 0; i < BakedSizeCount; ++i)
        if (BakedSizes[i] >= pixelSize) return glyphs.font(i, bold);
    return glyphs.largest(bold);
}

const ImFontGlyph* ImGuiLayer::FindGlyph(ImFont* font, char32_t c) {
    LayerState& s = ImGuiState();
    const ImFontGlyph* glyph = s.glyphs.Find(font, c);
    if (!s.glyphs.hasPending() || s.frameOpen) return glyph;
    RebuildGlyphs(s);
    return s.glyphs.Find(font, c);
}

int ImGuiLayer::atlasGeneration() {
    EnsureContext();
    return ImGuiState().glyphs.generation();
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
    return ImGuiState().glyphs.usingFallbackFont();
}

void ImGuiLayer::AttachWindow(SDL_Window* window, void* glContext) {
    EnsureContext();
    LayerState& s = ImGuiState();
    if (s.backendsReady) return;
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    // The backend's shaders now (it would make them at its first frame), its atlas texture ours.
    // It would also build and upload an RGBA copy of the atlas, four times ours, only for it to be
    // deleted at once: it is handed an atlas of one white texel for that instead.
    ImGuiIO& io = ImGui::GetIO();
    ImFontAtlas* glyphs = io.Fonts;
    ImFontAtlas texel;
    texel.TexPixelsRGBA32 = static_cast<unsigned int*>(IM_ALLOC(sizeof(unsigned int)));
    *texel.TexPixelsRGBA32 = 0xFFFFFFFFu;
    texel.TexWidth = texel.TexHeight = 1;
    io.Fonts = &texel;
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    io.Fonts = glyphs;
    UploadGlyphs(s);
    s.backendsReady = true;
    s.eventListener =
        Window::AddEventListener([](const SDL_Event& event) { ImGui_ImplSDL2_ProcessEvent(&event); });
}

void ImGuiLayer::DetachWindow() {
    LayerState& s = ImGuiState();
    if (!s.backendsReady) return;
    if (s.frameOpen) {
        ImGui::EndFrame();
        s.frameOpen = false;
    }
    Window::RemoveEventListener(s.eventListener);
    s.eventListener = 0;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    glDeleteTextures(1, &s.atlasTexture);
    s.atlasTexture = 0;
    ImGui::GetIO().Fonts->SetTexID(nullptr);
    s.backendsReady = false;
}

} // namespace engine
