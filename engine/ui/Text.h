#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/TextLayout.h"

#include <string>

namespace engine {

/// A label: UTF-8 text with optional markup (<size=N>, <color=…>, <b>, <i>; see RichText),
/// aligned in its rectangle, wrapped or overflowing, optionally shrunk or grown to fit.
class Text : public Graphic, public ILayoutElement {
public:
    enum class HorizontalWrapMode { Wrap, Overflow };
    enum class VerticalWrapMode { Truncate, Overflow };
    enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

    std::string text;
    /// Canvas units.
    float fontSize = 14.f;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Reads markup; false shows every character as typed (text entered by players).
    bool richText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
    float lineSpacing = 1.f;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    /// The layout for the current rectangle and settings (kept until either changes).
    const TextLayoutResult& layout() const;
    /// Size the text takes when laid out without wrapping (width) or at the current width (height).
    float layoutPreferredWidth() const override;
    float layoutPreferredHeight() const override;

    /// A caret and selection drawn with the text (text fields). Indices count characters.
    struct Caret {
        bool visible = false;
        int position = 0;
        int selectionStart = 0;
        int selectionEnd = 0;
        Color caretColor{0.2f, 0.2f, 0.2f, 1.f};
        Color selectionColor{0.66f, 0.81f, 1.f, 0.75f};
        float width = 2.f;
    };
    void SetCaret(const Caret& caret) { caret_ = caret; }
    /// Local x of the left edge of character `index` (its line's end for the last one) and the
    /// line it lies on; used to place a caret.
    Vector2 CaretPosition(int index, float* lineHeight = nullptr) const;
    /// The character boundary nearest a local point.
    int IndexAt(Vector2 local) const;

    void Populate(UiDrawList& list, const GraphicContext& context) override;

private:
    TextSettings Settings() const;
    mutable TextLayoutResult cached_;
    mutable std::string cachedText_;
    mutable TextSettings cachedSettings_;
    mutable Rect cachedRect_;
    mutable int cachedGeneration_ = 0; // of the font atlas
    mutable bool cacheValid_ = false;
    Caret caret_;
};

} // namespace engine
