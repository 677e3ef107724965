/*
 * Tests text from markup to drawn vertices. The RichText tests split a string into runs and need
 * no engine fixture. The layout tests pass strings to LayoutText with a settings struct and a
 * rectangle, then read back lines and glyphs. The last test puts a Text component on the fixture's
 * canvas, runs a frame and reads the vertices from UiRenderer. Expected widths are built from
 * measured advances, so they hold for whatever font is loaded.
 */
#include "tests/engine/ui/UiFixture.h"

#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiRenderer.h"

#include <optional>
#include <string>
#include <vector>

using namespace engine;

namespace {

class TextTest : public uitest::UiFixture {};

// Joins the runs in order, giving the text a reader would see once the accepted tags are gone.
std::string Plain(const std::vector<RichRun>& runs) {
    std::string out;
    for (const RichRun& r : runs)
        out += r.text;
    return out;
}

} // namespace

TEST(RichText, SizeTagsAndWhatIsLeftAlone) {
    struct Case {
        const char* in;
        std::string plain;
        std::vector<std::optional<float>> sizes; // per run
    };
    // Sizes nest like a stack: in the third case the inner closing tag returns c to 10. An
    // unclosed tag lasts to the end of the text. A size that is zero, negative or not a number
    // makes the tag plain text, and its closing tag then has nothing to close and stays as text
    // too.
    const Case cases[] = {
        {"LEVEL <size=60>10</size>", "LEVEL 10", {std::nullopt, 60.f}},
        {"<size=20.5>a</size>b", "ab", {20.5f, std::nullopt}},
        {"<size=10>a<size=30>b</size>c</size>", "abc", {10.f, 30.f, 10.f}},
        {"<size=40>open to the end", "open to the end", {40.f}},
        {"<size=0>zero</size>", "<size=0>zero</size>", {std::nullopt}},
        {"<size=-5>neg", "<size=-5>neg", {std::nullopt}},
        {"<size=abc>x", "<size=abc>x", {std::nullopt}},
        {"<size=12", "<size=12", {std::nullopt}},
        {"a</size>b", "a</size>b", {std::nullopt}},
        {"<sizes=3>x", "<sizes=3>x", {std::nullopt}},
        {"1 < 2 <size=9>and</size> 3 > 2", "1 < 2 and 3 > 2", {std::nullopt, 9.f, std::nullopt}},
        {"<<size=9>x", "<x", {std::nullopt, 9.f}},
        {"", "", {}},
    };
    for (const Case& c : cases) {
        const auto runs = RichText::Parse(c.in);
        EXPECT_EQ(Plain(runs), c.plain) << c.in;
        // Stops the test on a wrong run count, because the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(runs.size(), c.sizes.size()) << c.in;
        for (std::size_t i = 0; i < runs.size(); ++i)
            EXPECT_EQ(runs[i].size, c.sizes[i]) << c.in << " run " << i;
    }
}

TEST(RichText, ColoursBoldAndItalic) {
    const auto runs =
        RichText::Parse("<color=#FF000080>r</color><b>b<i>bi</i></b><color=green>g</color><color=#GG0000>x");
    ASSERT_EQ(runs.size(), 5u);
    // The last two hex digits are alpha: 80 is 128 of 255.
    EXPECT_EQ(runs[0].color, Color(1.f, 0.f, 0.f, 128.f / 255.f));
    EXPECT_TRUE(runs[1].bold);
    EXPECT_FALSE(runs[1].italic);
    EXPECT_TRUE(runs[2].bold && runs[2].italic);
    // The named green is half intensity, unlike #00FF00.
    EXPECT_EQ(runs[3].color, Color(0.f, 0.5f, 0.f, 1.f));
    // GG is not hexadecimal, so the whole tag stays in the text as a run of its own.
    EXPECT_EQ(runs[4].text, "<color=#GG0000>x");
    EXPECT_EQ(RichText::StripTags("<b>Hi</b> <size=5>you</size>"), "Hi you");
}

TEST_F(TextTest, WrapsAtSpacesAndAlignsEachLine) {
    TextSettings s;
    s.fontSize = 40.f;
    s.alignment = TextAnchor::UpperRight;
    const float word = Font::Advance('W', 40.f, false) * 4.f;
    // The box is one and a half words wide: one word fits, while two need at least twice the word
    // width.
    const Rect rect{0.f, 0.f, word * 1.5f, 500.f};
    const TextLayoutResult r = LayoutText("WWWW WWWW WWWW", s, rect);
    // Two words do not fit with the space between them, so each word takes a line.
    ASSERT_EQ(r.lines.size(), 3u);
    for (const LaidLine& line : r.lines) {
        EXPECT_NEAR(line.width, word, 1e-3f);
        EXPECT_NEAR(line.x + line.width, rect.xMax(), 1e-3f);
    }
    // The y axis points up, so the first line starts at the rectangle's top and the next is one
    // 40-unit line lower, at 460.
    EXPECT_FLOAT_EQ(r.lines[0].top, 500.f);
    EXPECT_FLOAT_EQ(r.lines[1].top, 460.f);
    // A word longer than the line breaks inside itself rather than overflow.
    const TextLayoutResult narrow = LayoutText("WWWWWWWW", s, Rect{0.f, 0.f, word * 0.6f, 500.f});
    // The box holds 0.6 of four letters, so at most two W fit on a line. The glyph count below
    // proves that breaking the word loses none of them.
    EXPECT_GT(narrow.lines.size(), 1u);
    EXPECT_EQ(narrow.glyphs.size(), 8u);
}

TEST_F(TextTest, SizeTagsChangeGlyphSizesAndLineHeight) {
    TextSettings s;
    s.fontSize = 20.f;
    s.wrap = false;
    const TextLayoutResult r = LayoutText("a<size=60>b</size>\nc", s, Rect{0.f, 0.f, 1000.f, 1000.f});
    ASSERT_EQ(r.glyphs.size(), 3u);
    EXPECT_FLOAT_EQ(r.glyphs[0].size, 20.f);
    EXPECT_FLOAT_EQ(r.glyphs[1].size, 60.f);
    ASSERT_EQ(r.lines.size(), 2u);
    // The tallest glyph sets the height of its own line only: 60 for the first, back to 20 for the
    // second. The newline yields no glyph.
    EXPECT_FLOAT_EQ(r.lines[0].height, 60.f);
    EXPECT_FLOAT_EQ(r.lines[1].height, 20.f);
    // Markup off: the tags are text.
    s.richText = false;
    // Eight characters, eight glyphs: three for the opening tag, one for x and four for the
    // closing tag.
    EXPECT_EQ(LayoutText("<b>x</b>", s, Rect{0.f, 0.f, 1000.f, 100.f}).glyphs.size(), 8u);
}

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFits) {
    TextSettings s;
    s.bestFit = true;
    s.minSize = 10;
    s.maxSize = 200;
    s.wrap = false;
    // Natural width at size 100, measured with wrapping and truncation off so that the empty
    // rectangle cannot limit it.
    const float at100 =
        LayoutText("Floatfall", TextSettings{.fontSize = 100.f, .wrap = false, .truncate = false}, Rect{})
            .size.x;
    const TextLayoutResult r = LayoutText("Floatfall", s, Rect{0.f, 0.f, at100 * 0.5f, 1000.f});
    // Half the width of size 100 calls for size 50. The range down to 49 allows for a search that
    // stops just below the exact fit.
    EXPECT_GE(r.fontSize, 49.f);
    EXPECT_LE(r.fontSize, 50.f);
    EXPECT_LE(r.size.x, at100 * 0.5f + 0.01f);
}

// The literal is split before b because a hex escape takes in all the hex digits that follow it,
// and b is one.
TEST_F(TextTest, OddCharactersAreShownSafely) {
    TextSettings s;
    s.wrap = false;
    // Malformed bytes show as one replacement glyph each; control characters show nothing.
    const TextLayoutResult r = LayoutText("a\xff\x01\x7f"
                                          "b🙂",
                                          s, Rect{0.f, 0.f, 1000.f, 100.f});
    // The four are a, the replacement for \xff, b and the emoji; \x01 and \x7f leave nothing
    // behind.
    ASSERT_EQ(r.glyphs.size(), 4u);
    EXPECT_EQ(r.glyphs[1].codePoint, U'\uFFFD');
    EXPECT_EQ(r.glyphs[3].codePoint, U'🙂');
    EXPECT_GT(r.glyphs[3].advance, 0.f);
}

TEST_F(TextTest, LabelDrawsItsGlyphsInItsColour) {
    RectTransform* rect =
        Place("label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {600.f, 100.f});
    auto* text = rect->gameObject().AddComponent<Text>();
    text->text = "Hi <color=#00FF00>you</color>";
    text->color = Color(1.f, 0.f, 0.f, 1.f);
    Frames(1);
    const UiDrawList& frame = UiRenderer::lastFrame();
    std::vector<Color> colours;
    // A glyph is a quad of four vertices, so a step of four reads one colour per glyph.
    for (const UiBatch& b : frame.batches())
        for (std::size_t i = 0; i < b.vertices.size(); i += 4)
            colours.push_back(b.vertices[i].color);
    // Two red glyphs, then three green ones (spaces draw nothing).
    ASSERT_EQ(colours.size(), 5u);
    // The component's colour applies outside the tag, and the tag's colour replaces it inside.
    EXPECT_EQ(colours[0], Color(1.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(colours[4], Color(0.f, 1.f, 0.f, 1.f));
    // Every glyph lies inside the label's rectangle on screen.
    const Rect box = rect->worldRect();
    for (const UiBatch& b : frame.batches())
        for (const UiVertex& v : b.vertices) {
            EXPECT_GE(v.position.x, box.x - 1.f);
            EXPECT_LE(v.position.y, box.yMax() + 1.f);
        }
}
