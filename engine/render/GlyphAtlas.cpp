#include "engine/render/GlyphAtlas.h"

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr const char* RegularFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* BoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// What the game's own texts and the usual player names need from the first frame. Anything else
// the font has (other scripts, symbols) joins the atlas when a text first shows it; baking every
// script up front made the atlas 2048 × 8192 and took most of the start-up.
constexpr ImWchar StartGlyphRanges[] = {
    0x0020, 0x007E, // ASCII
    0x00A0, 0x00FF, // Latin-1 Supplement: accented Western names, ×, ©
    0x2013, 0x2014, // dashes
    0x2018, 0x201E, // quotation marks
    0x2022, 0x2022, // bullet
    0x2026, 0x2026, // ellipsis
    0x20AC, 0x20AC, // euro sign
    0xFFFD, 0xFFFD, // replacement character: the fallback glyph
    0,
};

} // namespace

void GlyphAtlas::Create(ImFontAtlas& atlas, const float* sizes, int count) {
    atlas_ = &atlas;
    regularFile_ = MappedFile(RegularFontPath);
    boldFile_ = MappedFile(BoldFontPath);
    fallback_ = regularFile_.empty() || boldFile_.empty();
    if (fallback_) Log::Warning("DejaVu Sans not found: text uses ImGui's built-in font");
    wanted_.AddRanges(StartGlyphRanges);
    wanted_.BuildRanges(&ranges_);
    for (int i = 0; i < count; ++i)
        regular_.push_back(AddFace(regularFile_, sizes[i]));
    for (int i = 0; i < count; ++i)
        bold_.push_back(AddFace(boldFile_, sizes[i]));
    Build();
}

ImFont* GlyphAtlas::AddFace(const MappedFile& file, float size) {
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 1;
    config.SizePixels = size;
    if (fallback_) return atlas_->AddFontDefault(&config);
    config.FontDataOwnedByAtlas = false;
    ImFont* font = atlas_->AddFontFromMemoryTTF(const_cast<unsigned char*>(file.data()),
                                                static_cast<int>(file.size()), size, &config, ranges_.Data);
    // The atlas keeps a copy of the file per size; every size of a face reads the one mapped file
    // instead (it stays mapped here, as each build reads it again; stb_truetype only reads it).
    ImFontConfig& added = atlas_->ConfigData.back();
    IM_FREE(added.FontData);
    added.FontData = const_cast<unsigned char*>(file.data());
    added.FontDataOwnedByAtlas = false;
    return font;
}

const ImFontGlyph* GlyphAtlas::Find(ImFont* font, char32_t c) {
    // ImGui's characters are 16-bit: emoji and other planes always show the fallback glyph.
    if (c > 0xFFFF) return font->FallbackGlyph;
    if (const ImFontGlyph* glyph = font->FindGlyphNoFallback(static_cast<ImWchar>(c))) return glyph;
    if (!wanted_.GetBit(c)) {
        wanted_.AddChar(static_cast<ImWchar>(c));
        pending_ = true;
    }
    return font->FallbackGlyph;
}

void GlyphAtlas::BuildPending() {
    if (!pending_) return;
    ranges_.clear();
    wanted_.BuildRanges(&ranges_);
    for (ImFontConfig& config : atlas_->ConfigData)
        config.GlyphRanges = ranges_.Data;
    Build();
}

void GlyphAtlas::Build() {
    atlas_->TexDesiredWidth = 2048;
    // As high as the glyphs need, not the next power of two: a smaller texture, the same texels.
    atlas_->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    atlas_->ClearTexData();
    atlas_->Build();
    pending_ = false;
    ++generation_;
}

} // namespace engine
