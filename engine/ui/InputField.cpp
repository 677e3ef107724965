/*
 * Edits a single line of text held as code points in chars_, with text as its UTF-8 copy. Each
 * edit builds a new string and hands it to Store, which updates both forms and the label before
 * telling listeners. Focus and the event system's selection move together: ActivateInputField and
 * DeactivateInputField each set focused_ before changing the selection, so the callbacks that
 * follow return early. While the field is selected, OnUpdateSelected reads the keys, and
 * LateUpdate passes the caret and selection to the label.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REGISTER_TYPE(InputField, "InputField") {
    type.Base<Selectable>()
        .Field("text", &InputField::text)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("readOnly", &InputField::readOnly)
        .Field("onFocusSelectAll", &InputField::onFocusSelectAll)
        .Field("caretBlinkRate", &InputField::caretBlinkRate)
        .Field("caretColor", &InputField::caretColor)
        .Field("selectionColor", &InputField::selectionColor)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit);
}

namespace {

constexpr float RepeatDelay = 0.5f;     // seconds a held key waits before it repeats
constexpr float RepeatInterval = 0.05f; // seconds between repeats

bool Allowed(char32_t c) {
    return !utf8::IsControl(c) && !utf8::IsBidiControl(c) && c != 0x2028 && c != 0x2029;
}

std::u32string CleanChars(std::string_view value) {
    std::u32string out;
    for (std::size_t pos = 0; pos < value.size();) {
        const char32_t c = utf8::Next(value, pos);
        if (Allowed(c)) out += c;
    }
    return out;
}

} // namespace

std::string InputField::Clean(std::string_view value, int limit) {
    std::u32string chars = CleanChars(value);
    if (limit > 0 && chars.size() > static_cast<std::size_t>(limit))
        chars.resize(static_cast<std::size_t>(limit));
    return utf8::Encode(chars);
}

void InputField::Awake() {
    Selectable::Awake();
    // A player's text is shown as typed, never read as markup.
    if (Text* label = textComponent.get()) label->richText = false;
    // Unlike SetText, waking cleans the text without firing onValueChanged.
    chars_ = utf8::Decode(Clean(text, characterLimit));
    text = utf8::Encode(chars_);
    caret_ = anchor_ = static_cast<int>(chars_.size());
    RefreshLabel();
}

void InputField::SetText(std::string_view value) {
    // Clean makes its own copy, so value may be a view of text itself, as in ActivateInputField.
    Store(utf8::Decode(Clean(value, characterLimit)));
    caret_ = std::min(caret_, static_cast<int>(chars_.size()));
    anchor_ = std::min(anchor_, static_cast<int>(chars_.size()));
}

void InputField::Store(std::u32string value) {
    // Compares both forms, because code can write text directly and leave chars_ behind.
    const bool changed = value != chars_ || utf8::Encode(value) != text;
    chars_ = std::move(value);
    text = utf8::Encode(chars_);
    RefreshLabel();
    if (changed) onValueChanged.Invoke(text);
}

void InputField::RefreshLabel() {
    if (Text* label = textComponent.get()) label->text = text;
    if (Graphic* p = placeholder.get()) p->SetEnabled(text.empty());
}

void InputField::ActivateInputField() {
    if (focused_ || !isInteractable() || !isActiveAndEnabled()) return;
    // Code may have written `text` directly since the last edit.
    if (utf8::Encode(chars_) != text) SetText(text);
    focused_ = true;
    // Stays set until the next OnUpdateSelected, so a press handled before then leaves the caret
    // and the select-all alone.
    justFocused_ = true;
    textAtFocus_ = text;
    blink_ = 0.f;
    if (onFocusSelectAll) {
        anchor_ = 0;
        caret_ = static_cast<int>(chars_.size());
    } else {
        caret_ = anchor_ = static_cast<int>(chars_.size());
    }
    if (EventSystem::currentSelectedGameObject() != &gameObject())
        EventSystem::SetSelectedGameObject(&gameObject());
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    focused_ = false;
    anchor_ = caret_;
    // A key still held now must not go on repeating in the next edit.
    repeatKey_ = -1;
    if (Text* label = textComponent.get()) label->SetCaret({});
    // Runs before the selection is cleared, so a listener may select another object, which the
    // check below then leaves selected.
    onEndEdit.Invoke(text);
    if (EventSystem::currentSelectedGameObject() == &gameObject())
        EventSystem::SetSelectedGameObject(nullptr);
}

void InputField::OnSelect() {
    ActivateInputField();
}

void InputField::OnDeselect() {
    DeactivateInputField();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::OnPointerDown(PointerEventData& event) {
    Selectable::OnPointerDown(event);
    if (!focused_ || justFocused_) return;
    // A tap inside a focused field moves the caret there.
    Text* label = textComponent.get();
    RectTransform* rect = label ? label->rectTransform() : nullptr;
    if (!rect) return;
    MoveCaret(label->IndexAt(rect->WorldToLocal(event.position)), false);
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::SetCaretPosition(int index) {
    caret_ = anchor_ = std::clamp(index, 0, static_cast<int>(chars_.size()));
}

// from may exceed to: the anchor then lies after the caret, and selectedText and Insert put the
// two in order.
void InputField::SetSelection(int from, int to) {
    const int n = static_cast<int>(chars_.size());
    anchor_ = std::clamp(from, 0, n);
    caret_ = std::clamp(to, 0, n);
}

std::string InputField::selectedText() const {
    const auto [a, b] = std::minmax(anchor_, caret_);
    return utf8::Encode(
        std::u32string_view(chars_).substr(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a)));
}

void InputField::MoveCaret(int to, bool extend) {
    caret_ = std::clamp(to, 0, static_cast<int>(chars_.size()));
    if (!extend) anchor_ = caret_;
    blink_ = 0.f;
}

void InputField::Insert(std::u32string_view insert) {
    // std::minmax returns references to anchor_ and caret_, so both pieces must be cut before
    // either member is assigned.
    const auto [a, b] = std::minmax(anchor_, caret_);
    std::u32string next = chars_.substr(0, static_cast<std::size_t>(a));
    std::u32string tail = chars_.substr(static_cast<std::size_t>(b));
    std::size_t room = insert.size();
    if (characterLimit > 0) {
        // Counts what remains once the selection is gone: with a limit of 10 and 9 characters, 3
        // of them selected, used is 6 and up to 4 new ones fit. Longer input is cut, not refused.
        const std::size_t used = next.size() + tail.size();
        room = used >= static_cast<std::size_t>(characterLimit) ? 0 : std::min(room, characterLimit - used);
    }
    next.append(insert.substr(0, room));
    const int caret = static_cast<int>(next.size());
    next += tail;
    // Set before Store, so that onValueChanged listeners see a caret that fits the new text.
    caret_ = anchor_ = caret;
    Store(std::move(next));
}

void InputField::DeleteSelectionOrChar(int direction) {
    if (anchor_ != caret_) {
        Insert(U"");
        return;
    }
    const int n = static_cast<int>(chars_.size());
    const int from = direction < 0 ? caret_ - 1 : caret_;
    // Backspace at the start gives -1 and Delete at the end gives n; neither changes anything.
    if (from < 0 || from >= n) return;
    std::u32string next = chars_;
    next.erase(static_cast<std::size_t>(from), 1);
    caret_ = anchor_ = from;
    Store(std::move(next));
}

// Tracks one repeating key at a time: the latest press takes over, and an older key still held
// stops repeating. Each call subtracts a whole frame's time, so a key must be asked about at most
// once per frame.
bool InputField::KeyPressedOrRepeated(int key) {
    const KeyCode k = static_cast<KeyCode>(key);
    if (Input::GetKeyDown(k)) {
        repeatKey_ = key;
        repeatTimer_ = RepeatDelay;
        return true;
    }
    if (repeatKey_ != key || !Input::GetKey(k)) return false;
    repeatTimer_ -= Time::unscaledDeltaTime();
    if (repeatTimer_ > 0.f) return false;
    // Adds to the overshoot instead of restarting: at -0.02 the timer becomes 0.03, so the next
    // repeat comes that much sooner.
    repeatTimer_ += RepeatInterval;
    return true;
}

void InputField::OnUpdateSelected() {
    justFocused_ = false;
    if (!focused_) return;
    if (Input::GetKeyDown(KeyCode::Escape)) {
        // Restores before deactivating, so onEndEdit reports the restored text.
        SetText(textAtFocus_);
        DeactivateInputField();
        return;
    }
    const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    const bool control = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
    if (control && Input::GetKeyDown(KeyCode::A)) {
        anchor_ = 0;
        caret_ = static_cast<int>(chars_.size());
    }
    // A read-only field still takes the selection and caret keys.
    if (!readOnly) {
        if (KeyPressedOrRepeated(static_cast<int>(KeyCode::Backspace))) DeleteSelectionOrChar(-1);
        if (KeyPressedOrRepeated(static_cast<int>(KeyCode::Delete))) DeleteSelectionOrChar(1);
        const std::u32string typed = CleanChars(Input::inputString());
        if (!typed.empty()) Insert(typed);
    }
    // Without Shift, an arrow collapses a selection to its edge instead of stepping: with 2 to 5
    // selected, Left goes to 2 and Right to 5.
    if (KeyPressedOrRepeated(static_cast<int>(KeyCode::LeftArrow))) {
        if (!shift && anchor_ != caret_)
            MoveCaret(std::min(anchor_, caret_), false);
        else
            MoveCaret(caret_ - 1, shift);
    }
    if (KeyPressedOrRepeated(static_cast<int>(KeyCode::RightArrow))) {
        if (!shift && anchor_ != caret_)
            MoveCaret(std::max(anchor_, caret_), false);
        else
            MoveCaret(caret_ + 1, shift);
    }
    if (Input::GetKeyDown(KeyCode::Home)) MoveCaret(0, shift);
    if (Input::GetKeyDown(KeyCode::End)) MoveCaret(static_cast<int>(chars_.size()), shift);
    // Last, so that text typed in the same frame is kept.
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) DeactivateInputField();
}

void InputField::LateUpdate() {
    // Without this check the caret cleared by DeactivateInputField would be set again.
    if (!focused_) return;
    Text* label = textComponent.get();
    if (!label) return;
    blink_ += Time::unscaledDeltaTime();
    Text::Caret caret;
    const float period = caretBlinkRate > 0.f ? 1.f / caretBlinkRate : 0.f;
    // Shows the caret for the first half of each period: a rate of 0.85 gives about 1.18 seconds,
    // 0.59 of them visible. MoveCaret resets blink_, so a moved caret shows at once. A selection
    // stops the blinking.
    caret.visible = period == 0.f || std::fmod(blink_, period) < period * 0.5f || anchor_ != caret_;
    caret.position = caret_;
    caret.selectionStart = anchor_;
    caret.selectionEnd = caret_;
    caret.caretColor = caretColor;
    caret.selectionColor = selectionColor;
    label->SetCaret(caret);
}

} // namespace engine
