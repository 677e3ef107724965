/*
 * Draws a sprite or a flat colour into a rectangle, whole, in nine patches or partly filled, and
 * reports preferred sizes to layout. Populate works out the colour and the rectangle, sets texture
 * and clip on the draw list, then hands over to the helper for the type. The helpers work in local
 * space and convert points to the screen just before adding them. Local y runs up while texture v
 * runs down, so the bottom edge of the picture has v = 1.
 */
#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>
#include <numbers>

ENGINE_ENUM_NAMES(engine::Image::Type, {engine::Image::Type::Simple, "Simple"},
                  {engine::Image::Type::Sliced, "Sliced"}, {engine::Image::Type::Filled, "Filled"});
ENGINE_ENUM_NAMES(engine::Image::FillMethod, {engine::Image::FillMethod::Horizontal, "Horizontal"},
                  {engine::Image::FillMethod::Vertical, "Vertical"},
                  {engine::Image::FillMethod::Radial360, "Radial360"});

namespace engine {

ENGINE_REGISTER_TYPE(Image, "Image") {
    type.Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("fillCenter", &Image::fillCenter)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
}

namespace {

Vector2 Screen(const GraphicContext& ctx, Vector2 local) {
    return Vector2(ctx.localToScreen * Vector4(local, 0.f, 1.f));
}

/// Texture coordinates of a point of `r` (the sprite's rows run top to bottom).
Vector2 UvOf(const Rect& r, Vector2 p) {
    const float u = r.width > 0.f ? (p.x - r.x) / r.width : 0.f;
    const float v = r.height > 0.f ? (p.y - r.y) / r.height : 0.f;
    return Vector2(u, 1.f - v);
}

void AddRect(UiDrawList& list, const GraphicContext& ctx, const Rect& r, Vector2 uvMin, Vector2 uvMax,
             const Color& c) {
    if (r.width <= 0.f || r.height <= 0.f) return;
    const Vector2 p[4] = {Screen(ctx, {r.x, r.y}), Screen(ctx, {r.x, r.yMax()}),
                          Screen(ctx, {r.xMax(), r.yMax()}), Screen(ctx, {r.xMax(), r.y})};
    // Same corner order as the points: bottom left, top left, top right, bottom right. uvMin.y
    // belongs to the top edge, so the bottom corners take uvMax.y.
    const Vector2 uv[4] = {{uvMin.x, uvMax.y}, {uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}};
    list.AddQuad(p, uv, c);
}

} // namespace

// Fits the sprite inside the rectangle and shares out the spare space by the pivot. A 200 by 100
// sprite in a 100 by 100 rectangle gets height 50, and a pivot of 0.5 moves it up by 25. Sliced
// images ignore the aspect, since their middle patches are meant to stretch. The height checks
// also keep both divisions away from zero.
Rect Image::DrawRect() const {
    const RectTransform* rt = rectTransform();
    if (!rt) return {};
    Rect r = rt->rect();
    if (!preserveAspect || type == Type::Sliced || !sprite || sprite.height() == 0 || r.height <= 0.f)
        return r;
    const float spriteAspect = static_cast<float>(sprite.width()) / static_cast<float>(sprite.height());
    const float rectAspect = r.width / r.height;
    const Vector2 pivot = rt->pivot;
    if (spriteAspect > rectAspect) {
        const float h = r.width / spriteAspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        const float w = r.height * spriteAspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite) return;
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = sprite.size();
}

// A sliced image asks only for room for its borders, the least at which they keep their size:
// borders of 12 and 12 with a multiplier of 2 give 12 units. Without a sprite it asks for nothing.
float Image::layoutPreferredWidth() const {
    if (!sprite) return 0.f;
    if (type == Type::Sliced)
        return (sprite.border().x + sprite.border().z) / std::max(pixelsPerUnitMultiplier, 1e-4f);
    return static_cast<float>(sprite.width());
}

float Image::layoutPreferredHeight() const {
    if (!sprite) return 0.f;
    if (type == Type::Sliced)
        return (sprite.border().y + sprite.border().w) / std::max(pixelsPerUnitMultiplier, 1e-4f);
    return static_cast<float>(sprite.height());
}

void Image::Populate(UiDrawList& list, const GraphicContext& context) {
    const GraphicContext& ctx = context;
    const Color c = DrawColor(ctx.alpha);
    if (c.a <= 0.f) return;
    const Rect r = DrawRect();
    if (r.width <= 0.f || r.height <= 0.f) return;
    // The state has to be set before the helpers add geometry. A null texture stands for flat
    // colour.
    list.SetState(sprite ? sprite.texture() : nullptr, context.clip);
    switch (type) {
    case Type::Simple:
        PopulateSimple(list, ctx, r, c);
        break;
    case Type::Sliced:
        PopulateSliced(list, ctx, r, c);
        break;
    case Type::Filled:
        PopulateFilled(list, ctx, r, c);
        break;
    }
}

void Image::PopulateSimple(UiDrawList& list, const GraphicContext& ctx, const Rect& r, const Color& c) {
    AddRect(list, ctx, r, {0.f, 0.f}, {1.f, 1.f}, c);
}

void Image::PopulateSliced(UiDrawList& list, const GraphicContext& ctx, const Rect& r, const Color& c) {
    const Vector4 border = sprite ? sprite.border() : Vector4(0.f);
    if (!sprite || border == Vector4(0.f)) {
        PopulateSimple(list, ctx, r, c);
        return;
    }
    const float perUnit = std::max(pixelsPerUnitMultiplier, 1e-4f);
    float left = border.x / perUnit, bottom = border.y / perUnit, right = border.z / perUnit,
          top = border.w / perUnit;
    // Borders wider than the rectangle shrink together, so the corners still meet.
    if (left + right > r.width) {
        // Borders of 30 and 30 on a width of 40 give k = 2/3, so each becomes 20 and the middle
        // column has no width left.
        const float k = r.width / (left + right);
        left *= k, right *= k;
    }
    if (bottom + top > r.height) {
        const float k = r.height / (bottom + top);
        bottom *= k, top *= k;
    }
    const float w = static_cast<float>(sprite.width()), h = static_cast<float>(sprite.height());
    const float xs[4] = {r.x, r.x + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.y, r.y + bottom, r.yMax() - top, r.yMax()};
    // Texture cuts come from the unscaled border, so a shrunken corner shows its full picture
    // squeezed rather than cropped.
    const float us[4] = {0.f, border.x / w, 1.f - border.z / w, 1.f};
    const float vs[4] = {1.f, 1.f - border.y / h, border.w / h, 0.f}; // bottom row of the picture is v = 1
    for (int iy = 0; iy < 3; ++iy)
        for (int ix = 0; ix < 3; ++ix) {
            if (ix == 1 && iy == 1 && !fillCenter) continue;
            const Rect patch = Rect::MinMax({xs[ix], ys[iy]}, {xs[ix + 1], ys[iy + 1]});
            // vs falls as ys rises, so the patch's upper edge, iy + 1, supplies the smaller v.
            // AddRect drops patches without area, such as those of a missing border.
            AddRect(list, ctx, patch, {us[ix], vs[iy + 1]}, {us[ix + 1], vs[iy]}, c);
        }
}

// Linear fills crop one rectangle, and radial fills build a fan. The amount is clamped first, so
// values outside 0 to 1 draw nothing or the whole picture.
void Image::PopulateFilled(UiDrawList& list, const GraphicContext& ctx, const Rect& r, const Color& c) {
    const float amount = std::clamp(fillAmount, 0.f, 1.f);
    if (amount <= 0.f) return;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        Rect part = r;
        const bool fromMax = fillOrigin == 1;
        if (fillMethod == FillMethod::Horizontal) {
            part.width = r.width * amount;
            // With a width of 200 and an amount of 0.25 the part is 50 wide, and filling from the
            // right starts it 150 from the left edge.
            if (fromMax) part.x = r.xMax() - part.width;
        } else {
            part.height = r.height * amount;
            if (fromMax) part.y = r.yMax() - part.height;
        }
        // Coordinates are taken relative to the full rectangle, so the picture is uncovered as the
        // amount grows instead of being squeezed into the part.
        const Vector2 uvA = UvOf(r, part.min()), uvB = UvOf(r, part.max());
        AddRect(list, ctx, part, {uvA.x, uvB.y}, {uvB.x, uvA.y}, c);
        return;
    }
    if (amount >= 1.f) {
        PopulateSimple(list, ctx, r, c);
        return;
    }
    // Radial: a fan around the centre through the rectangle's edge, from the start angle along
    // the sweep, with a point at every corner the sweep passes. Angles are those of the
    // rectangle squashed to a square, so each corner sits at an eighth of the turn whatever the
    // aspect (a timer's quarter always ends at an edge's middle).
    const Vector2 centre = r.center();
    const Vector2 half = r.size() * 0.5f;
    constexpr float Pi = std::numbers::pi_v<float>;
    // Indexed by fillOrigin: bottom, right, top, left, as counter-clockwise angles from the
    // positive x axis.
    const float starts[4] = {-Pi / 2.f, 0.f, Pi / 2.f, Pi};
    const float start = starts[std::clamp(fillOrigin, 0, 3)];
    const float direction = fillClockwise ? -1.f : 1.f;
    const float sweep = amount * 2.f * Pi;
    auto edgePoint = [&](float angle) {
        const Vector2 d(std::cos(angle), std::sin(angle));
        // Dividing by the larger component pushes the direction out to the edge of a square
        // reaching from -1 to 1: at Pi/4 both components become 1, which is the corner. Sine and
        // cosine are never zero together, so the divisor is not zero.
        const Vector2 onSquare = d / std::max(std::abs(d.x), std::abs(d.y));
        return centre + onSquare * half;
    };
    std::vector<float> offsets{0.f};
    for (float corner : {Pi / 4.f, 3.f * Pi / 4.f, -3.f * Pi / 4.f, -Pi / 4.f}) {
        // Distance from the start to the corner along the sweep, wrapped into one turn. Starting
        // at the top and going clockwise, the top right corner is Pi/4 away, while the top left
        // comes out at -Pi/4 and wraps to 7Pi/4. Half a fill sweeps Pi and so passes only the two
        // right corners, at Pi/4 and 3Pi/4.
        float offset = std::fmod((corner - start) * direction, 2.f * Pi);
        if (offset < 0.f) offset += 2.f * Pi;
        // Both comparisons are strict because the sweep's two ends are added separately, so a
        // corner exactly on an end is not doubled.
        if (offset > 0.f && offset < sweep) offsets.push_back(offset);
    }
    offsets.push_back(sweep);
    // The corners were visited in a fixed order, not in that of the sweep, and the fan needs its
    // outline points in sequence.
    std::sort(offsets.begin(), offsets.end());
    std::vector<Vector2> points{Screen(ctx, centre)};
    std::vector<Vector2> uvs{UvOf(r, centre)};
    for (float offset : offsets) {
        const Vector2 p = edgePoint(start + direction * offset);
        points.push_back(Screen(ctx, p));
        uvs.push_back(UvOf(r, p));
    }
    list.AddFan(points, uvs, c);
}

} // namespace engine
