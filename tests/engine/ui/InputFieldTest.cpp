/*
 * Drives a text field through scripted taps, keys and typed text, and checks the text it stores,
 * what its label and placeholder show and which events it raises. The fixture builds one field
 * whose listeners append each reported value to two lists that the tests read back. Input is
 * scripted first, then frames are run before the result is checked. The typing tests focus the
 * field with a tap beforehand.
 */
#include "tests/engine/ui/UiFixture.h"

#include "engine/input/KeyCode.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

/// A name field of 600×100 at the canvas centre with a label and a placeholder.
class InputFieldTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Image* background = Box("field", {0.f, 0.f}, {600.f, 100.f});
        GameObject& o = background->gameObject();
        label = Place("label", {0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {-20.f, 0.f}, &o)
                    ->gameObject()
                    .AddComponent<Text>();
        label->fontSize = 40.f;
        label->richText = true;
        hint = Place("hint", {0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {-20.f, 0.f}, &o)
                   ->gameObject()
                   .AddComponent<Text>();
        hint->text = "Your name";
        // The object is off while the field is added and wired, so the label, the placeholder and
        // the limit of 8 are in place before the field wakes.
        o.SetActive(false);
        field = o.AddComponent<InputField>();
        field->textComponent = label;
        field->placeholder = hint;
        field->characterLimit = 8;
        o.SetActive(true);
        field->onValueChanged.AddListener([this](const std::string& v) { changes.push_back(v); });
        field->onEndEdit.AddListener([this](const std::string& v) { ends.push_back(v); });
    }
    void Key(KeyCode key) {
        ScriptedInput::TapKey(key);
        Frames(2);
    }
    void Focus() {
        ScriptedInput::Tap(Pixel({0.f, 0.f}));
        Frames(2);
    }
    InputField* field = nullptr;
    Text* label = nullptr;
    Text* hint = nullptr;
    std::vector<std::string> changes, ends;
};

} // namespace

TEST_F(InputFieldTest, StoredTextIsCleanValidAndWithinTheLimit) {
    struct Case {
        const char* what;
        std::string in;
        std::string stored;
    };
    // The limit counts code points, so nine emoji are cut to eight whatever their byte length.
    // Some literals are split after a hex escape because \x takes in every hex digit that follows:
    // "\x01d" would be one escape.
    const Case cases[] = {
        {"plain", "Alice", "Alice"},
        {"quotes and markup kept", "\"O'B<b>\"", "\"O'B<b>\""},
        {"emoji count one character each", "🙂🙂🙂🙂🙂🙂🙂🙂🙂",
         "🙂🙂🙂🙂🙂🙂🙂🙂"},
        {"right-to-left letters kept", "שלום עולם", "שלום עול"},
        {"limit never cuts a character", "ééééééééé", "éééééééé"},
        {"control characters dropped",
         std::string("a\nb\tc\x01"
                     "d\x7f"
                     "e\r",
                     10) +
             "\xc2\x85"
             "f",
         "abcdef"},
        {"direction overrides dropped", "ab\u202Ecd\u2066e", "abcde"},
        {"malformed bytes become U+FFFD",
         "a\xff\xfe"
         "b",
         "a\uFFFD\uFFFDb"},
        {"overlong encoding rejected", "\xc0\xaf", "\uFFFD\uFFFD"},
        {"zero-width joiner of an emoji family kept", "👨‍👩", "👨‍👩"},
    };
    for (const Case& c : cases) {
        field->SetText(c.in);
        EXPECT_EQ(field->text, c.stored) << c.what;
        EXPECT_LE(utf8::Length(field->text), 8u) << c.what;
        EXPECT_EQ(label->text, c.stored) << c.what;
    }
}

TEST_F(InputFieldTest, TypingInsertsAtTheCaretWithinTheLimit) {
    Focus();
    ASSERT_TRUE(field->isFocused());
    ScriptedInput::TypeText("Bob");
    Frames(1);
    EXPECT_EQ(field->text, "Bob");
    EXPECT_FALSE(hint->enabled());
    // Typing past the limit keeps the first characters that fit.
    ScriptedInput::TypeText("🙂 and more");
    Frames(1);
    EXPECT_EQ(field->text, "Bob🙂 and");
    EXPECT_EQ(utf8::Length(field->text), 8u);
    // Backspace removes a whole character, never half of one.
    Key(KeyCode::Backspace);
    EXPECT_EQ(field->text, "Bob🙂 an");
    for (int i = 0; i < 3; ++i)
        Key(KeyCode::LeftArrow);
    // Seven characters remain, so three steps left from the end give 4, just behind the emoji.
    // Positions count characters; in bytes this would be 7.
    EXPECT_EQ(field->caretPosition(), 4);
    Key(KeyCode::Backspace);
    EXPECT_EQ(field->text, "Bob an");
    // Control characters typed (a pasted line break) are dropped.
    ScriptedInput::TypeText("\n\x1b!");
    Frames(1);
    // The caret was left at 3 when the emoji went, so the surviving exclamation mark lands right
    // after Bob.
    EXPECT_EQ(field->text, "Bob! an");
    EXPECT_EQ(changes.back(), "Bob! an");
}

TEST_F(InputFieldTest, ReturnEndsTheEditAndEscapeRestoresTheText) {
    field->SetText("Ann");
    changes.clear();
    Focus();
    // Focusing selects everything: typing replaces it.
    EXPECT_EQ(field->selectedText(), "Ann");
    // Text and Return are scripted with no frame between them, so the typed text has to be applied
    // before Return ends the edit.
    ScriptedInput::TypeText("Zoe");
    ScriptedInput::TapKey(KeyCode::Return);
    Frames(2);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, std::vector<std::string>{"Zoe"});
    Focus();
    ScriptedInput::TypeText("Max");
    Frames(1);
    ScriptedInput::TapKey(KeyCode::Escape);
    Frames(2);
    // Escape goes back to the text held when this focus began: Zoe from the first edit, not the
    // Ann set at the start.
    EXPECT_EQ(field->text, "Zoe");
    EXPECT_EQ(ends.back(), "Zoe");
}

TEST_F(InputFieldTest, TappingElsewhereEndsTheEdit) {
    Focus();
    ScriptedInput::TypeText("Kim");
    Frames(1);
    ScriptedInput::Tap(Pixel({0.f, 600.f}));
    Frames(2);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
    EXPECT_EQ(ends, std::vector<std::string>{"Kim"});
    // The label shows the text as typed, never reading it as markup.
    field->SetText("<b>x</b>");
    EXPECT_FALSE(label->richText);
    // All 8 characters get a glyph, tags included; read as markup, only the x would be left. The
    // fixture set richText to true, so the field itself turned it off.
    EXPECT_EQ(label->layout().glyphs.size(), 8u);
}

TEST_F(InputFieldTest, TextFromContentIsCheckedWhenTheFieldWakes) {
    GameObject* o = GameObject::Create("raw", &canvasObject->transform());
    o->SetActive(false);
    auto* raw = o->AddComponent<InputField>();
    raw->characterLimit = 3;
    // Written straight to the member, bypassing SetText. The control character and the direction
    // override (bytes e2 80 ae) are dropped before the limit of 3 cuts abcd to abc; counting them
    // would leave only the a.
    raw->text = "a\x01\xe2\x80\xae"
                "bcd";
    o->SetActive(true);
    EXPECT_EQ(raw->text, "abc");
}
