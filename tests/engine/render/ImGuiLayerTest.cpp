#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/ImGuiLayer.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>
#include <imgui.h>

namespace {

using engine::ImGuiLayer;

/// Stands in for the UI: draws a label at its place in the frame and notes what it saw.
class LabelDrawer final : public engine::EngineSystem {
public:
    void Render() override {
        frameWasOpen = ImGuiLayer::frameOpen();
        // ImGui accepts drawing only between the start and end of a frame, so a closed frame is
        // recorded and nothing is drawn.
        if (!frameWasOpen) return;
        ImGui::GetBackgroundDrawList()->AddText(ImGuiLayer::FontForSize(24.f), 24.f, ImVec2(10, 10),
                                                IM_COL32(255, 255, 255, 255), "Hello");
        displayWidth = ImGui::GetIO().DisplaySize.x;
    }
    bool frameWasOpen = false;
    float displayWidth = 0.f;
};

class ImGuiLayerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The context has to exist before a frame runs, and the font tests query it without
        // running one.
        ImGuiLayer::EnsureContext();
        engine::Engine::AddSystem(&drawer, 200);
    }
    void TearDown() override {
        // The engine was given a pointer to a member of this fixture, so it must be taken out
        // before the fixture is destroyed.
        engine::Engine::RemoveSystem(&drawer);
        EngineTest::TearDown();
    }
    LabelDrawer drawer;
};

TEST_F(ImGuiLayerTest, HeadlessFramesAreOpenWhileTheUiDrawsAndClosedAfter) {
    engine::Screen::SetSize(540, 960);
    EXPECT_TRUE(ImGuiLayer::hasContext());
    EXPECT_FALSE(ImGuiLayer::frameOpen());
    Frames(1);
    EXPECT_TRUE(drawer.frameWasOpen);
    EXPECT_FALSE(ImGuiLayer::frameOpen());
    EXPECT_FLOAT_EQ(drawer.displayWidth, 540.f);
    // The closed frame's draw data holds the label's glyphs for inspection.
    ImDrawData* data = ImGui::GetDrawData();
    // ImGui returns null here until a frame has been rendered.
    ASSERT_NE(data, nullptr);
    int vertices = 0;
    for (int i = 0; i < data->CmdListsCount; ++i)
        vertices += data->CmdLists[i]->VtxBuffer.Size;
    // Each of the five letters of "Hello" is a quad of four vertices, so at least 20 must be
    // there.
    EXPECT_GE(vertices, 5 * 4);
    // The display follows the screen.
    engine::Screen::SetSize(1080, 1920);
    Frames(1);
    EXPECT_FLOAT_EQ(drawer.displayWidth, 1080.f);
}

TEST_F(ImGuiLayerTest, DejaVuSansMeasuresTextInProportionToItsSize) {
    EXPECT_FALSE(ImGuiLayer::usingFallbackFont()) << "is fonts-dejavu-core installed?";
    const ImVec2 small = ImGuiLayer::CalcTextSize("Floatfall", 20.f);
    const ImVec2 large = ImGuiLayer::CalcTextSize("Floatfall", 40.f);
    EXPECT_GT(small.x, 0.f);
    EXPECT_NEAR(large.x / small.x, 2.f, 0.05f);
    EXPECT_NEAR(large.y, 40.f, 1.f);
    // Wrapping makes a narrow box taller; the bold face is wider.
    const ImVec2 wrapped = ImGuiLayer::CalcTextSize("the last one standing wins", 20.f, 80.f);
    EXPECT_LE(wrapped.x, 80.f);
    // Three lines of 20 pixels: the sentence cannot fit an 80-pixel width in fewer.
    EXPECT_GE(wrapped.y, 3 * 20.f);
    EXPECT_GT(ImGuiLayer::CalcTextSize("Floatfall", 20.f, 0.f, true).x, small.x);
}

TEST_F(ImGuiLayerTest, FontsAreChosenByTheSizeTheyRenderBest) {
    int count = 0;
    const float* sizes = ImGuiLayer::bakedSizes(count);
    // Two sizes are needed, or there would be no larger font for the step above sizes[0] to reach.
    ASSERT_GE(count, 2);
    EXPECT_EQ(ImGuiLayer::FontForSize(sizes[0] - 4.f), ImGuiLayer::FontForSize(sizes[0]));
    // One pixel above a baked size already selects another font, so the choice is not simply the
    // nearest size. Requests beyond either end get the smallest or the largest font.
    EXPECT_NE(ImGuiLayer::FontForSize(sizes[0] + 1.f), ImGuiLayer::FontForSize(sizes[0]));
    EXPECT_EQ(ImGuiLayer::FontForSize(10000.f), ImGuiLayer::FontForSize(sizes[count - 1]));
    EXPECT_NE(ImGuiLayer::FontForSize(20.f, true), ImGuiLayer::FontForSize(20.f, false));
}

TEST_F(ImGuiLayerTest, NamesInOtherScriptsHaveGlyphs) {
    ImFont* font = ImGuiLayer::FontForSize(32.f);
    // Latin-1 is baked from the start; the other scripts join the atlas when a text asks for them.
    for (char32_t c : {U'\u00E9', U'\u0416', U'\u05D0', U'\u0628', U'\u2605'}) {
        const ImFontGlyph* glyph = ImGuiLayer::FindGlyph(font, c);
        ASSERT_NE(glyph, nullptr);
        EXPECT_EQ(glyph->Codepoint, c) << "U+" << std::hex << static_cast<unsigned>(c);
        EXPECT_EQ(font->FindGlyphNoFallback(static_cast<ImWchar>(c)), glyph);
    }
    // What the font lacks shows the fallback glyph, and asking again does not build the atlas again.
    const ImFontGlyph* missing = ImGuiLayer::FindGlyph(font, U'\u4E2D');
    EXPECT_EQ(missing, font->FallbackGlyph);
    const int generation = ImGuiLayer::atlasGeneration();
    EXPECT_EQ(ImGuiLayer::FindGlyph(font, U'\u4E2D'), font->FallbackGlyph);
    EXPECT_EQ(ImGuiLayer::FindGlyph(font, U'\U0001F600'), font->FallbackGlyph);
    EXPECT_EQ(ImGuiLayer::atlasGeneration(), generation);
    EXPECT_EQ(font->FallbackGlyph->Codepoint, 0xFFFDu);
}

/// Asks for one character while the UI draws, as a label first showing a typed name does.
class GlyphAsker final : public engine::EngineSystem {
public:
    void Render() override { seen = ImGuiLayer::FindGlyph(ImGuiLayer::FontForSize(32.f), U'\u03A9'); }
    const ImFontGlyph* seen = nullptr;
};

TEST_F(ImGuiLayerTest, ACharacterAskedForDuringAFrameJoinsTheAtlasBeforeTheNext) {
    GlyphAsker asker;
    engine::Engine::AddSystem(&asker, 200);
    ImFont* font = ImGuiLayer::FontForSize(32.f);
    const int generation = ImGuiLayer::atlasGeneration();
    // The atlas cannot change inside a frame: this frame draws the fallback glyph.
    Frames(1);
    ASSERT_NE(asker.seen, nullptr);
    EXPECT_EQ(asker.seen->Codepoint, 0xFFFDu);
    // The next frame has the real one, and layouts can tell the atlas changed.
    Frames(1);
    ASSERT_NE(asker.seen, font->FallbackGlyph);
    EXPECT_EQ(asker.seen->Codepoint, 0x03A9u);
    EXPECT_EQ(ImGuiLayer::atlasGeneration(), generation + 1);
    engine::Engine::RemoveSystem(&asker);
}

} // namespace
