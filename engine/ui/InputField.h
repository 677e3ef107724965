#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

#include <string>

namespace engine {

class Graphic;
class Text;

/// A single-line text field. A tap focuses it; typing (Input's text), Backspace, Delete, the
/// arrows (with Shift to select), Home, End and Ctrl+A edit it; Return ends the edit, Escape
/// ends it and puts back the text it had when focused, a tap elsewhere ends it too.
///
/// Whatever arrives (typed, pasted or set from code) is stored as valid UTF-8: control
/// characters (line breaks and tabs included) and characters that reorder text direction are
/// dropped, malformed bytes become U+FFFD, and `characterLimit` counts characters (code points),
/// never cutting one in half. Quotes, emoji, right-to-left letters and markup-like text are kept
/// exactly; the label shows them without reading markup.
class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IUpdateSelectedHandler {
public:
    /// The text; set it through SetText so that it is checked (fields read from content are
    /// checked when the field wakes).
    std::string text;
    /// Maximum number of characters; 0 for no limit.
    int characterLimit = 0;
    /// The label that shows the text.
    Ref<Text> textComponent;
    /// Shown while the text is empty.
    Ref<Graphic> placeholder;
    bool readOnly = false;
    /// Focusing selects the whole text (typing then replaces it).
    bool onFocusSelectAll = true;
    /// Caret blinks per second; 0 keeps it on.
    float caretBlinkRate = 0.85f;
    Color caretColor{0.2f, 0.2f, 0.2f, 1.f};
    Color selectionColor{0.66f, 0.81f, 1.f, 0.75f};

    /// After every change of the text.
    UiEvent<std::string> onValueChanged;
    /// When an edit ends (Return, Escape, focus lost), with the final text.
    UiEvent<std::string> onEndEdit;

    /// Replaces the text (checked and limited as typing would); fires onValueChanged on a change.
    void SetText(std::string_view value);
    /// `value` as the field would store it: valid UTF-8, no control or direction characters, at
    /// most `limit` characters (0: any number).
    static std::string Clean(std::string_view value, int limit);

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    /// Caret and selection, in characters.
    int caretPosition() const { return caret_; }
    int selectionAnchor() const { return anchor_; }
    void SetCaretPosition(int index);
    /// Selects characters [from, to).
    void SetSelection(int from, int to);
    std::string selectedText() const;

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerClick(PointerEventData& event) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnUpdateSelected() override;
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    /// Puts `insert` (already cleaned) in place of the selection, within the limit.
    void Insert(std::u32string_view insert);
    void DeleteSelectionOrChar(int direction);
    void Store(std::u32string value);
    void MoveCaret(int to, bool extend);
    bool KeyPressedOrRepeated(int key);
    void RefreshLabel();

    std::u32string chars_; // the text as code points while editing
    bool focused_ = false;
    bool justFocused_ = false; // the press that focused it must not move the caret
    int caret_ = 0;
    int anchor_ = 0;
    std::string textAtFocus_;
    float blink_ = 0.f;
    int repeatKey_ = -1;
    float repeatTimer_ = 0.f;
};

} // namespace engine
