#pragma once

#include "engine/core/MappedFile.h"

#include <imgui.h>

#include <vector>

namespace engine {

/// The glyph pictures behind the UI's text (engine-internal, owned by ImGuiLayer): DejaVu Sans
/// regular and bold at a few pixel sizes, in one ImGui font atlas. It starts with the characters the
/// game's own texts use and learns any other character a text asks for (a player's name may be any
/// UTF-8): such a character waits for the next build, which keeps every ImFont pointer valid.
class GlyphAtlas {
public:
    /// Adds both faces at every size in `sizes` (ascending) and builds the atlas. ImGui's built-in
    /// font stands in for a face whose file is missing.
    void Create(ImFontAtlas& atlas, const float* sizes, int count);
    ImFont* font(int sizeIndex, bool bold) const { return (bold ? bold_ : regular_)[sizeIndex]; }
    ImFont* largest(bool bold) const { return (bold ? bold_ : regular_).back(); }
    bool usingFallbackFont() const { return fallback_; }

    /// The glyph of `c` in `font`, ImGui's fallback glyph when the atlas does not hold it (yet): a
    /// character not asked for before waits for BuildPending.
    const ImFontGlyph* Find(ImFont* font, char32_t c);
    bool hasPending() const { return pending_; }
    /// Builds the atlas again with the waiting characters (CPU pixels; the caller uploads them).
    void BuildPending();
    /// Counts the builds, so text laid out with fallback glyphs can tell it is out of date.
    int generation() const { return generation_; }

private:
    ImFont* AddFace(const MappedFile& file, float size);
    void Build();

    ImFontAtlas* atlas_ = nullptr;
    MappedFile regularFile_, boldFile_;   // kept: the atlas reads them at every build
    std::vector<ImFont*> regular_, bold_; // one per size, ascending
    ImFontGlyphRangesBuilder wanted_;     // every character asked for so far
    ImVector<ImWchar> ranges_;            // wanted_ as ImGui's ranges; the atlas points here
    bool fallback_ = false;
    bool pending_ = false;
    int generation_ = 0;
};

} // namespace engine
