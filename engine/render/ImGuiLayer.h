#pragma once

#include <string_view>

struct ImFont;
struct ImFontGlyph;
struct ImVec2;
struct SDL_Window;

namespace engine {

/// Owns the Dear ImGui context and its font atlas. The UI draws through ImGui draw lists in an
/// EngineSystem Render at order 200; this layer opens the ImGui frame before that (order 150) and
/// renders the draw data after it (order 1000, then the window swaps). Headless runs get the same
/// frames with a CPU-only font atlas, so text can be measured and draw lists filled and inspected;
/// nothing is drawn.
class ImGuiLayer {
public:
    /// Render order of the step that opens the ImGui frame (NewFrame).
    static constexpr int FrameBeginOrder = 150;
    /// Render order of the step that closes the frame, draws it (with a window) and swaps.
    static constexpr int PresentOrder = 1000;

    /// Makes the context and the fonts once per process (DejaVu Sans regular and bold at a few pixel
    /// sizes, holding the characters texts have asked for; ImGui's own font when the file is
    /// missing) and joins the frame loop. Safe to call
    /// any number of times, with or without a window.
    static void EnsureContext();
    static bool hasContext();
    /// True between the frame's NewFrame and Render: draw lists may be filled.
    static bool frameOpen();

    /// The atlas font that renders `pixelSize` most crisply (the smallest baked size at or above it,
    /// else the largest). Pass `pixelSize` itself to ImDrawList::AddText; never null after
    /// EnsureContext.
    static ImFont* FontForSize(float pixelSize, bool bold = false);
    /// The glyph of `c` in `font`; never null. A character the atlas does not hold yet is added:
    /// at once outside an ImGui frame, else before the next frame (ImGui's fallback glyph until then).
    static const ImFontGlyph* FindGlyph(ImFont* font, char32_t c);
    /// Counts the atlas's builds; text laid out with an older atlas should be laid out again.
    static int atlasGeneration();
    /// Size in pixels of UTF-8 `text` at `pixelSize`; lines wrap at `wrapWidth` when it is > 0.
    static ImVec2 CalcTextSize(std::string_view text, float pixelSize, float wrapWidth = 0.f,
                               bool bold = false);
    /// Pixel sizes baked into the atlas, ascending.
    static const float* bakedSizes(int& count);
    /// True when DejaVu Sans could not be read and ImGui's built-in font stands in.
    static bool usingFallbackFont();

private:
    friend class Window;
    /// Starts the SDL and OpenGL3 backends for `window` (its GL context must be current).
    static void AttachWindow(SDL_Window* window, void* glContext);
    /// Stops the backends; the context and the CPU atlas stay for headless use.
    static void DetachWindow();
};

} // namespace engine
