#include "engine/render/ImGuiLayer.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Window.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <filesystem>
#include <vector>

namespace engine {

namespace {

constexpr const char* RegularFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* BoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr float BakedSizes[] = {16.f, 32.f, 64.f};
constexpr int BakedSizeCount = static_cast<int>(sizeof(BakedSizes) / sizeof(BakedSizes[0]));

// Scripts that player names and the screens may use and that DejaVu Sans covers; characters
// outside these show ImGui's fallback glyph instead of garbage.
constexpr ImWchar GlyphRanges[] = {
    0x0020, 0x024F, // Latin, Latin-1 Supplement, Latin Extended-A and -B
    0x0370, 0x03FF, // Greek
    0x0400, 0x04FF, // Cyrillic
    0x0590, 0x05FF, // Hebrew
    0x0600, 0x06FF, // Arabic
    0x2000, 0x206F, // General Punctuation
    0x20A0, 0x20CF, // Currency Symbols
    0x2190, 0x21FF, // Arrows
    0x25A0, 0x25FF, // Geometric Shapes
    0x2600, 0x26FF, // Miscellaneous Symbols (stars, hearts)
    0xFFFD, 0xFFFD, // replacement character
    0,
};

struct LayerState {
    ImGuiContext* context = nullptr;
    std::vector<ImFont*> regular; // one per baked size, ascending
    std::vector<ImFont*> bold;
    bool fallbackFont = false;
    bool frameOpen = false;
    bool backendsReady = false;
    int eventListener = 0;
};

LayerState& State() {
    static LayerState state;
    return state;
}

ImFont* AddFont(ImFontAtlas& atlas, const char* path, float size, bool& fallback) {
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 1;
    if (!fallback && std::filesystem::exists(path))
        if (ImFont* font = atlas.AddFontFromFileTTF(path, size, &config, GlyphRanges)) return font;
    fallback = true;
    config.SizePixels = size;
    return atlas.AddFontDefault(&config);
}

/// Opens the ImGui frame before the UI draws (order 150).
class FrameBeginSystem final : public EngineSystem {
public:
    void Render() override {
        LayerState& s = State();
        if (s.frameOpen) ImGui::EndFrame();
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

    ImFontAtlas& atlas = *io.Fonts;
    atlas.TexDesiredWidth = 2048;
    for (float size : BakedSizes)
        s.regular.push_back(AddFont(atlas, RegularFontPath, size, s.fallbackFont));
    for (float size : BakedSizes)
        s.bold.push_back(AddFont(atlas, BoldFontPath, size, s.fallbackFont));
    io.FontDefault = s.regular.front();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    // Builds the atlas on the CPU; the OpenGL backend uploads it when a window exists.
    atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
    if (s.fallbackFont) Log::Warning("DejaVu Sans not found: text uses ImGui's built-in font");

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
    const std::vector<ImFont*>& fonts = bold ? State().bold : State().regular;
    for (int i = 0; i < BakedSizeCount; ++i)
        if (BakedSizes[i] >= pixelSize) return fonts[i];
    return fonts.back();
}

ImVec2 ImGuiLayer::CalcTextSize(std::string_view text, float pixelSize, float wrapWidth, bool bold) {
    ImFont* font = FontForSize(pixelSize, bold);
    return font->CalcTextSizeA(pixelSize, FLT_MAX, wrapWidth, text.data(), text.data() + text.size());
}

const float* ImGuiLayer::bakedSizes(int& count) {
    count = BakedSizeCount;
    return BakedSizes;
}

bool ImGuiLayer::usingFallbackFont() {
    EnsureContext();
    return State().fallbackFont;
}

void ImGuiLayer::AttachWindow(SDL_Window* window, void* glContext) {
    EnsureContext();
    LayerState& s = State();
    if (s.backendsReady) return;
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    ImGui_ImplOpenGL3_Init("#version 330 core");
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
