#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/Sprite.h"

namespace engine {

/// A picture (or a flat colour when it has no sprite) filling its rectangle.
class Image : public Graphic, public ILayoutElement {
public:
    enum class Type {
        Simple, // the sprite stretched over the rectangle
        Sliced, // corners keep their size, edges and centre stretch (the sprite's 9-slice border)
        Filled  // only `fillAmount` of the picture shows (progress bars, radial timers)
    };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    /// Where filling starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360
    /// 0 bottom, 1 right, 2 top, 3 left.
    using FillOrigin = int;

    Sprite sprite;
    Type type = Type::Simple;
    /// Simple and Filled: the picture keeps its aspect ratio inside the rectangle.
    bool preserveAspect = false;
    /// Sliced: draw the centre patch.
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Radial360;
    /// 0..1.
    float fillAmount = 1.f;
    bool fillClockwise = true;
    FillOrigin fillOrigin = 0;
    /// Sliced: sprite pixels per canvas unit of border.
    float pixelsPerUnitMultiplier = 1.f;

    /// Sizes the rectangle to the sprite's pixel size (anchors collapse to anchorMin).
    void SetNativeSize();
    /// The rectangle (local space) the picture actually covers: the whole rectangle, or the
    /// centred part that keeps the sprite's aspect.
    Rect DrawRect() const;

    void Populate(UiDrawList& list, const GraphicContext& context) override;

    float layoutPreferredWidth() const override;
    float layoutPreferredHeight() const override;

private:
    void PopulateSimple(UiDrawList& list, const GraphicContext& ctx, const Rect& r, const Color& c);
    void PopulateSliced(UiDrawList& list, const GraphicContext& ctx, const Rect& r, const Color& c);
    void PopulateFilled(UiDrawList& list, const GraphicContext& ctx, const Rect& r, const Color& c);
};

} // namespace engine
