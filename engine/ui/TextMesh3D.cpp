/*
 * Draws labels of the 3D world as flat screen text and keeps them from covering one another.
 * Enabled labels enter themselves in one shared list, and areas to stay clear of are registered in
 * another. PopulateAll asks Arrange for the placements: it projects and measures each label, moves
 * its rectangle off nearer labels and kept areas, and returns them farthest first. PopulateAll
 * then lays out each text at its chosen place and adds the outline before the glyphs.
 */
#include "engine/ui/TextMesh3D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphMesh.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <vector>

namespace engine {

ENGINE_REGISTER_TYPE(TextMesh3D, "TextMesh3D") {
    type.Field("text", &TextMesh3D::text)
        .Field("color", &TextMesh3D::color)
        .Field("fontSize", &TextMesh3D::fontSize)
        .Field("offset", &TextMesh3D::offset)
        .Field("anchor", &TextMesh3D::anchor)
        .Field("richText", &TextMesh3D::richText)
        .Field("outlineColor", &TextMesh3D::outlineColor);
}

namespace {

// Labels between OnEnable and OnDisable, in the order they were enabled. An entry can turn null,
// so Arrange clears those out before using the list.
std::vector<Ref<TextMesh3D>>& Live() {
    static std::vector<Ref<TextMesh3D>> live;
    return live;
}

std::vector<Ref<RectTransform>>& KeepOuts() {
    static std::vector<Ref<RectTransform>> areas;
    return areas;
}

// Used both to measure in Arrange and to draw in PopulateAll, so the drawn text matches the
// rectangle reserved for it. Wrapping and truncation must stay off, because both lay out in a
// rectangle without size.
TextSettings SettingsOf(const TextMesh3D& label) {
    TextSettings s;
    s.fontSize = label.pixelSize();
    s.alignment = label.anchor;
    s.wrap = false;
    s.truncate = false;
    s.richText = label.richText;
    s.color = label.color;
    return s;
}

// Rectangles that merely touch along an edge do not overlap.
bool Overlap(const Rect& a, const Rect& b) {
    const Rect o = a.Intersect(b);
    return o.width > 0.f && o.height > 0.f;
}

} // namespace

void TextMesh3D::OnEnable() {
    Live().push_back(this);
}

void TextMesh3D::OnDisable() {
    std::erase_if(Live(), [this](const Ref<TextMesh3D>& r) { return !r || r.get() == this; });
}

// The default size of 40 on a screen 1080 pixels high gives 40 * 1080 / 1920 = 22.5 pixels.
float TextMesh3D::pixelSize() const {
    return fontSize * static_cast<float>(Screen::height()) / 1920.f;
}

// Fails when there is no main camera or the point is not beyond the near clip plane; `out` is then
// left untouched.
bool TextMesh3D::ScreenPosition(Vector2& out) const {
    const Camera* camera = Camera::main();
    if (!camera) return false;
    const Vector3 p = camera->WorldToScreenPoint(transform().position() + offset);
    if (p.z <= camera->nearClipPlane) return false;
    out = Vector2(p);
    return true;
}

// Registering an area again changes nothing: it stays in the list once.
void TextMesh3D::KeepOutOf(RectTransform& area) {
    auto& areas = KeepOuts();
    if (std::none_of(areas.begin(), areas.end(),
                     [&](const Ref<RectTransform>& r) { return r.get() == &area; }))
        areas.emplace_back(&area);
}

void TextMesh3D::StopKeepingOutOf(const RectTransform& area) {
    std::erase_if(KeepOuts(), [&](const Ref<RectTransform>& r) { return !r || r.get() == &area; });
}

// Places labels greedily: each one gives way only to those before it in the sorted list, whose
// rectangles are final by then. Labels move only up or down, never sideways. The placements hold
// plain pointers to the labels, so use them before any label can be destroyed.
std::vector<TextMesh3D::Placement> TextMesh3D::Arrange() {
    auto& live = Live();
    std::erase_if(live, [](const Ref<TextMesh3D>& r) { return !r; });
    const Camera* camera = Camera::main();
    std::vector<Placement> placed;
    if (!camera || live.empty()) return placed;
    for (const Ref<TextMesh3D>& ref : live) {
        TextMesh3D* label = ref.get();
        Vector2 at;
        if (!label->isActiveAndEnabled() || label->text.empty() || !label->ScreenPosition(at)) continue;
        const Vector2 size = LayoutText(label->text, SettingsOf(*label), Rect{}).size;
        // Puts the anchor point on the projected position: a text of 100 by 20 at (500, 300), with
        // fractions 0.5 and 0, gets a rectangle starting at (450, 300).
        const Rect rect{at.x - size.x * HorizontalFraction(label->anchor),
                        at.y - size.y * VerticalFraction(label->anchor), size.x, size.y};
        // Distance is measured to the object itself, without `offset`. The stable sort below
        // leaves equally distant labels in the order they were enabled, so they do not swap places
        // between frames.
        placed.push_back(
            {label, rect, Distance(camera->transform().position(), label->transform().position())});
    }
    // Nearest first: each keeps its place unless a nearer one is there already.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placement& a, const Placement& b) { return a.distance < b.distance; });
    std::erase_if(KeepOuts(), [](const Ref<RectTransform>& r) { return !r; });
    std::vector<Rect> areas;
    for (const Ref<RectTransform>& area : KeepOuts())
        if (area && area->gameObject().activeInHierarchy()) areas.push_back(area->worldRect());
    const float margin = 1.f;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        Rect& r = placed[i].rect;
        // Up, clear of the nearer labels; a pass per label is enough to climb over all of them.
        for (std::size_t pass = 0; pass <= i; ++pass) {
            // Climbing over one label can run into another already checked in this pass, hence the
            // repeats. Say a label at 0 to 20 meets nearer ones at 25 to 45 and 0 to 20, in that
            // order: the first pass lifts it to 21, the second to 46, and the third finds it
            // clear.
            bool moved = false;
            for (std::size_t j = 0; j < i; ++j)
                if (Overlap(r, placed[j].rect)) {
                    r.y = placed[j].rect.yMax() + margin;
                    moved = true;
                }
            if (!moved) break;
        }
        // Never under a kept area: just below it instead, then down clear of the nearer labels.
        bool keptOut = false;
        for (const Rect& area : areas)
            if (Overlap(r, area)) {
                // For an area whose bottom is at 800 and a label 20 high, y becomes 779, leaving a
                // gap of one pixel.
                r.y = area.y - r.height - margin;
                keptOut = true;
            }
        // Only labels pushed out of an area come here, and they go down, since moving up would
        // lead back into it.
        for (std::size_t pass = 0; keptOut && pass <= i; ++pass) {
            bool moved = false;
            for (std::size_t j = 0; j < i; ++j)
                if (Overlap(r, placed[j].rect)) {
                    r.y = placed[j].rect.y - r.height - margin;
                    moved = true;
                }
            if (!moved) break;
        }
    }
    // Far ones are drawn first, so near ones cover whatever still meets them.
    std::reverse(placed.begin(), placed.end());
    return placed;
}

void TextMesh3D::PopulateAll(UiDrawList& list) {
    const std::vector<Placement> placed = Arrange();
    if (placed.empty()) return;
    list.SetState(Font::atlasTexture(), nullptr);
    // Static so that its memory is reused from label to label and frame to frame.
    static std::vector<GlyphQuadCorners> glyphs; // the user interface is built on the main thread only
    for (const Placement& item : placed) {
        const TextMesh3D& label = *item.label;
        const TextSettings s = SettingsOf(label);
        // Laid out in the rectangle the arrangement chose, from its anchor point.
        const Vector2 at{item.rect.x + item.rect.width * HorizontalFraction(label.anchor),
                         item.rect.y + item.rect.height * VerticalFraction(label.anchor)};
        // In a rectangle without size, alignment alone spreads the text around the point. This
        // reverses the step in Arrange (450 + 100 * 0.5 = 500), so the text fills item.rect.
        const TextLayoutResult layout = LayoutText(label.text, s, Rect{at.x, at.y, 0.f, 0.f});
        const Matrix4 identity(1.f);
        const Vector2 outlineOffsets[] = {Vector2(-1.f, 0.f), Vector2(1.f, 0.f), Vector2(0.f, -1.f),
                                          Vector2(0.f, 1.f)};
        // The outline's reach grows with the text but is at least one pixel: size 48 gives 2, size
        // 22.5 gives 1.
        const float d = std::max(1.f, s.fontSize / 24.f);
        // Plain text in one visible colour: the outline is the same glyphs in the outline colour.
        if (label.outlineColor.a > 0.f && !label.richText && label.color.a > 0.f) {
            // One set of prepared glyphs serves all five passes: four shifted copies in the
            // outline colour, then the text over them. Markup can give glyphs colours of their
            // own, so rich text takes the longer way below.
            PrepareGlyphs(layout, 1.f, Color(1.f), false, false, glyphs);
            for (const Vector2 o : outlineOffsets)
                EmitGlyphs(list, glyphs, identity, Color(1.f), o * d, &label.outlineColor);
            EmitGlyphs(list, glyphs, identity, Color(1.f));
            continue;
        }
        if (label.outlineColor.a > 0.f) {
            // Only the colour differs from the text's settings, so the shadow's glyphs line up
            // with the text before they are shifted.
            TextSettings outline = s;
            outline.color = label.outlineColor;
            const TextLayoutResult shadow = LayoutText(label.text, outline, Rect{at.x, at.y, 0.f, 0.f});
            for (const Vector2 o : outlineOffsets)
                AddGlyphs(list, shadow, identity, 1.f, Color(1.f), false, false, o * d);
        }
        AddGlyphs(list, layout, identity, 1.f, Color(1.f), false, false);
    }
}

} // namespace engine
