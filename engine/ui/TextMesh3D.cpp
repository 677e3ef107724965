#include "engine/ui/TextMesh3D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphMesh.h"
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

std::vector<Ref<TextMesh3D>>& Live() {
    static std::vector<Ref<TextMesh3D>> live;
    return live;
}

} // namespace

void TextMesh3D::OnEnable() {
    Live().push_back(this);
}

void TextMesh3D::OnDisable() {
    std::erase_if(Live(), [this](const Ref<TextMesh3D>& r) { return !r || r.get() == this; });
}

float TextMesh3D::pixelSize() const {
    return fontSize * static_cast<float>(Screen::height()) / 1920.f;
}

bool TextMesh3D::ScreenPosition(Vector2& out) const {
    const Camera* camera = Camera::main();
    if (!camera) return false;
    const Vector3 p = camera->WorldToScreenPoint(transform().position() + offset);
    if (p.z <= camera->nearClipPlane) return false;
    out = Vector2(p);
    return true;
}

void TextMesh3D::PopulateAll(UiDrawList& list) {
    auto& live = Live();
    std::erase_if(live, [](const Ref<TextMesh3D>& r) { return !r; });
    const Camera* camera = Camera::main();
    if (!camera || live.empty()) return;
    struct Item {
        TextMesh3D* label;
        Vector2 at;
        float distance;
    };
    std::vector<Item> items;
    for (const Ref<TextMesh3D>& ref : live) {
        TextMesh3D* label = ref.get();
        Vector2 at;
        if (!label->isActiveAndEnabled() || label->text.empty() || !label->ScreenPosition(at)) continue;
        items.push_back({label, at, Distance(camera->transform().position(), label->transform().position())});
    }
    // Far ones first, so near ones cover them.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.distance > b.distance; });
    list.SetState(Font::atlasTexture(), nullptr);
    static std::vector<GlyphQuadCorners> glyphs; // the user interface is built on the main thread only
    for (const Item& item : items) {
        TextMesh3D& label = *item.label;
        TextSettings s;
        s.fontSize = label.pixelSize();
        s.alignment = label.anchor;
        s.wrap = false;
        s.truncate = false;
        s.richText = label.richText;
        s.color = label.color;
        const TextLayoutResult layout = LayoutText(label.text, s, Rect{item.at.x, item.at.y, 0.f, 0.f});
        const Matrix4 identity(1.f);
        const Vector2 outlineOffsets[] = {Vector2(-1.f, 0.f), Vector2(1.f, 0.f), Vector2(0.f, -1.f),
                                          Vector2(0.f, 1.f)};
        const float d = std::max(1.f, s.fontSize / 24.f);
        // Plain text in one visible colour: the outline is the same glyphs in the outline colour.
        if (label.outlineColor.a > 0.f && !label.richText && label.color.a > 0.f) {
            PrepareGlyphs(layout, 1.f, Color(1.f), false, false, glyphs);
            for (const Vector2 o : outlineOffsets)
                EmitGlyphs(list, glyphs, identity, Color(1.f), o * d, &label.outlineColor);
            EmitGlyphs(list, glyphs, identity, Color(1.f));
            continue;
        }
        if (label.outlineColor.a > 0.f) {
            TextSettings outline = s;
            outline.color = label.outlineColor;
            const TextLayoutResult shadow =
                LayoutText(label.text, outline, Rect{item.at.x, item.at.y, 0.f, 0.f});
            for (const Vector2 o : outlineOffsets)
                AddGlyphs(list, shadow, identity, 1.f, Color(1.f), false, false, o * d);
        }
        AddGlyphs(list, layout, identity, 1.f, Color(1.f), false, false);
    }
}

} // namespace engine
