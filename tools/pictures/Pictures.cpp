#include "tools/pictures/Pictures.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace pictures {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

const Rgba White = Hex(0xFFFFFF);
const Rgba Gold = Hex(0xF7C531);
const Rgba GoldDark = Hex(0xC98A12);

// Sine is negated because y runs down in a raster. Angles therefore turn counter-clockwise on
// screen, with 0 to the right and 90 straight up, which matches the convention of Arc.
Vec2 Polar(Vec2 centre, float radius, float degrees) {
    const float a = degrees * Pi / 180.f;
    return centre + Vec2(std::cos(a), -std::sin(a)) * radius;
}

// Ten corners, 36 degrees apart, alternate between the outer and the inner radius. The first is an
// outer one at 90 degrees, so the star stands with a point straight up at c.y - outer.
std::vector<Vec2> StarPoints(Vec2 c, float outer, float inner) {
    std::vector<Vec2> points;
    for (int i = 0; i < 10; ++i)
        points.push_back(Polar(c, i % 2 == 0 ? outer : inner, 90.f + 36.f * static_cast<float>(i)));
    return points;
}

/// A shape drawn with a dark outline around it, like every icon of the set.
void Outlined(Raster& r, const Shape& s, const Paint& fill, float outline = 5.f) {
    // The grown shape goes first and the fill covers its middle, so the rim lies wholly outside
    // `s`. Shapes need to leave `outline` pixels free to the picture's edge, or the rim is cut
    // off.
    r.Fill(Offset(s, outline), Ink);
    r.Fill(s, fill);
}
void Outlined(Raster& r, const Shape& s, Rgba fill, float outline = 5.f) {
    Outlined(
        r, s, [fill](Vec2) { return fill; }, outline);
}

// The corners run from the top point down the right side and back up the left, the order Polygon
// needs. The half width shrinks with 1 - t * t, slowly at the shoulders and fast near the tip: at
// t = 0.5 it is still three quarters of w / 2, at 57% of the height. At t = 1 the width is 0 and
// the height fraction is 0.14 + 0.86 = 1.
Shape ShieldShape(Vec2 c, float w, float h) {
    std::vector<Vec2> points;
    const float top = c.y - h * 0.5f;
    points.push_back({c.x, top});
    points.push_back({c.x + w * 0.5f, top + h * 0.14f});
    // The sides curve down into the point at the bottom.
    for (int i = 0; i <= 12; ++i) {
        const float t = static_cast<float>(i) / 12.f;
        points.push_back({c.x + w * 0.5f * (1.f - t * t), top + h * (0.14f + 0.86f * t)});
    }
    for (int i = 12; i >= 0; --i) {
        const float t = static_cast<float>(i) / 12.f;
        points.push_back({c.x - w * 0.5f * (1.f - t * t), top + h * (0.14f + 0.86f * t)});
    }
    points.push_back({c.x - w * 0.5f, top + h * 0.14f});
    return Polygon(points);
}

// The box reaches x = 46 while the cone starts at x = 40, so the two overlap and the union has no
// gap between them.
Shape Speaker() {
    return Union(RoundedBox({34.f, 64.f}, {12.f, 16.f}, 3.f),
                 Polygon({{40.f, 48.f}, {66.f, 26.f}, {66.f, 102.f}, {40.f, 80.f}}));
}

// Each stem stands 13 right of its head's centre, inside the head's radius of 15, and its upper
// end lies within the slanted beam. Moving one part alone would break these joins.
Shape Note() {
    Shape heads = Union(Ellipse({44.f, 94.f}, {15.f, 11.f}), Ellipse({92.f, 84.f}, {15.f, 11.f}));
    Shape stems =
        Union(Capsule({57.f, 94.f}, {57.f, 30.f}, 4.5f), Capsule({105.f, 84.f}, {105.f, 20.f}, 4.5f));
    Shape beam = Polygon({{53.f, 26.f}, {109.f, 14.f}, {109.f, 32.f}, {53.f, 44.f}});
    return Union(Union(heads, stems), beam);
}

// `thickness` is passed on as the capsule radius, so an arm is twice that wide and the cross
// extends reach + thickness from its centre on each axis: 36 + 11 = 47 for the red cross.
Shape Cross(Vec2 c, float reach, float thickness) {
    return Union(Capsule(c + Vec2(-reach, -reach), c + Vec2(reach, reach), thickness),
                 Capsule(c + Vec2(-reach, reach), c + Vec2(reach, -reach), thickness));
}

// The teeth start at radius 30, inside the disc of 38, so no gap opens at their roots. The hole is
// part of the shape and not a painted disc, so the picture stays transparent there and Outlined
// also draws a rim along the hole's inner edge.
Shape Gear(Vec2 c) {
    Shape gear = Circle(c, 38.f);
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 45.f;
        const Vec2 inner = Polar(c, 30.f, a), outer = Polar(c, 52.f, a);
        gear = Union(gear, Capsule(inner, outer, 10.f));
    }
    return Subtract(gear, Circle(c, 16.f));
}

Shape Chevron(bool right) {
    // The sign mirrors the x offsets about the centre: the tip is at x = 82 for right and 46 for
    // left. Both strokes share that tip, which gives a round joint.
    const float s = right ? 1.f : -1.f;
    const Vec2 c(64.f, 64.f);
    return Union(Capsule(c + Vec2(-14.f * s, -34.f), c + Vec2(18.f * s, 0.f), 11.f),
                 Capsule(c + Vec2(18.f * s, 0.f), c + Vec2(-14.f * s, 34.f), 11.f));
}

/// A white rounded rectangle, or a bar, that Image tints: the corners stay crisp when sliced.
void RoundedPanel(Raster& r, float radius, float outline, Rgba outlineColour) {
    const Vec2 c(static_cast<float>(r.width()) * 0.5f, static_cast<float>(r.height()) * 0.5f);
    // One pixel stays free on each side so that the blended edge pixels are not cut off. A
    // 96-pixel panel gets its centre at 48 and a half size of 47.
    const Vec2 half = c - Vec2(1.f);
    r.Fill(RoundedBox(c, half, radius), White);
    if (outline > 0.f) r.Fill(Outline(RoundedBox(c, half, radius), outline), outlineColour);
}

} // namespace

// The list order matters only to callers, but inside each draw function the order of fills is the
// stacking order, with later shapes on top. Borders are given as left, bottom, right, top, and
// must enclose the rounded corners, because a sliced picture stretches what lies between them.
std::vector<PictureSpec> InterfacePictures() {
    std::vector<PictureSpec> out;
    // The corner curve ends 31 pixels in (1 margin + 30 radius), so the border of 36 keeps it out
    // of the stretched part.
    out.push_back({"panel",
                   "white rounded panel with a soft rim (9-slice, tint with Image.color)",
                   96,
                   96,
                   {36, 36, 36, 36},
                   false,
                   [](Raster& r) { RoundedPanel(r, 30.f, 4.f, Hex(0xC9CED8)); }});
    out.push_back({"panel_plain",
                   "white rounded panel without a rim (9-slice)",
                   96,
                   96,
                   {36, 36, 36, 36},
                   false,
                   [](Raster& r) { RoundedPanel(r, 30.f, 0.f, White); }});
    // The bottom border is larger because the front face ends at y = 87 and its lower corners
    // begin to bend at 87 - 28 = 59, which is 37 pixels above the picture's bottom. A border of 36
    // would let the stretched middle cut into that bend.
    out.push_back({"button",
                   "white rounded button with a darker base (9-slice, tint with Image.color)",
                   96,
                   96,
                   {36, 40, 36, 36},
                   false,
                   [](Raster& r) {
                       const Vec2 c(48.f, 48.f);
                       r.Fill(RoundedBox(c, {47.f, 47.f}, 28.f), Hex(0xB8BCC6));
                       // The face spans y = 1 to 87 and the base 1 to 95, so 8 pixels of the
                       // darker base stay visible below.
                       r.Fill(RoundedBox({48.f, 44.f}, {47.f, 43.f}, 28.f),
                              VerticalGradient(0.f, 90.f, White, Hex(0xE9ECF2)));
                   }});
    out.push_back({"circle", "white disc", 128, 128, {0, 0, 0, 0}, false, [](Raster& r) {
                       r.Fill(Circle({64.f, 64.f}, 63.f), White);
                   }});
    out.push_back(
        {"glow", "white radial glow fading to transparent", 128, 128, {0, 0, 0, 0}, false, [](Raster& r) {
             // The gradient reaches zero alpha at the same radius as the disc, so the disc's edge
             // does not show. The outer colour is still white because alpha is straight; a black
             // one would grey the fade.
             r.Fill(Circle({64.f, 64.f}, 64.f),
                    RadialGradient({64.f, 64.f}, 64.f, White, Rgba(1.f, 1.f, 1.f, 0.f)));
         }});
    out.push_back(
        {"joystick_base",
         "on-screen joystick ring: translucent dark disc inside a light rim with four direction notches",
         256,
         256,
         {0, 0, 0, 0},
         false,
         [](Raster& r) {
             const Vec2 c(128.f, 128.f);
             r.Fill(Circle(c, 124.f), Rgba(0.08f, 0.1f, 0.16f, 0.35f));
             r.Fill(Outline(Circle(c, 118.f), 7.f), Rgba(1.f, 1.f, 1.f, 0.75f));
             for (const Vec2 d : {Vec2(1.f, 0.f), Vec2(-1.f, 0.f), Vec2(0.f, 1.f), Vec2(0.f, -1.f)}) {
                 const Vec2 tip = c + d * 100.f;
                 // `side` is `d` turned by a right angle, so one formula serves all four notches.
                 // For d = (1, 0) the tip is (228, 128) and the base corners are (212, 140) and
                 // (212, 116).
                 const Vec2 side(-d.y, d.x);
                 r.Fill(Polygon({tip, c + d * 84.f + side * 12.f, c + d * 84.f - side * 12.f}),
                        Rgba(1.f, 1.f, 1.f, 0.6f));
             }
         }});
    out.push_back({"joystick_knob",
                   "on-screen joystick knob: white ball with a soft shade and a highlight",
                   128,
                   128,
                   {0, 0, 0, 0},
                   false,
                   [](Raster& r) {
                       const Vec2 c(64.f, 64.f);
                       // The shadow disc is 2 pixels larger than the ball and 4 lower, so it shows
                       // mainly below and ends at y = 126, inside the picture.
                       r.Fill(Circle({64.f, 68.f}, 58.f), Rgba(0.f, 0.f, 0.f, 0.25f));
                       r.Fill(Circle(c, 56.f), RadialGradient({52.f, 50.f}, 70.f, White, Hex(0xC9CED8)));
                       r.Fill(Outline(Circle(c, 56.f), 3.f), Rgba(1.f, 1.f, 1.f, 0.9f));
                       r.Fill(Ellipse({48.f, 42.f}, {16.f, 10.f}), Rgba(1.f, 1.f, 1.f, 0.7f));
                   }});
    // The borders of 16 at top and bottom use up the whole height of 32, so only the middle 32
    // columns are left to stretch, and the half-round ends stay whole. The fill below has the same
    // box and borders and so lines up with this frame.
    out.push_back({"progress_frame",
                   "rounded bar frame: dark translucent inside a light rim (9-slice)",
                   64,
                   32,
                   {16, 16, 16, 16},
                   false,
                   [](Raster& r) {
                       const Vec2 c(32.f, 16.f);
                       r.Fill(RoundedBox(c, {31.f, 15.f}, 15.f), Hex(0x1C2030, 0.55f));
                       r.Fill(Outline(RoundedBox(c, {31.f, 15.f}, 15.f), 3.f), White);
                   }});
    out.push_back({"progress_fill",
                   "rounded bar fill, white (9-slice, tint and fill)",
                   64,
                   32,
                   {16, 16, 16, 16},
                   false,
                   [](Raster& r) {
                       r.Fill(RoundedBox({32.f, 16.f}, {31.f, 15.f}, 15.f),
                              VerticalGradient(0.f, 32.f, White, Hex(0xDADFE8)));
                   }});
    out.push_back({"coin", "gold coin", 128, 128, {0, 0, 0, 0}, false, [](Raster& r) {
                       const Vec2 c(64.f, 64.f);
                       r.Fill(Circle(c, 60.f), Ink);
                       r.Fill(Circle(c, 55.f), GoldDark);
                       r.Fill(Circle(c, 47.f), VerticalGradient(16.f, 112.f, Hex(0xFFE27A), Gold));
                       r.Fill(Polygon(StarPoints(c, 26.f, 11.f)), GoldDark);
                       r.Fill(Ellipse({48.f, 36.f}, {16.f, 8.f}), Rgba(1.f, 1.f, 1.f, 0.45f));
                   }});
    out.push_back({"star", "yellow star", 128, 128, {0, 0, 0, 0}, false, [](Raster& r) {
                       // The centre sits at 68, not 64, because a star reaches further up than
                       // down: its top point is at 10, while the two lowest are at about 68 + 58 *
                       // 0.81 = 115.
                       Outlined(r, Polygon(StarPoints({64.f, 68.f}, 58.f, 26.f)),
                                VerticalGradient(10.f, 120.f, Hex(0xFFE45C), Hex(0xF5A623)));
                   }});
    out.push_back(
        {"lock", "padlock", 128, 128, {0, 0, 0, 0}, false, [](Raster& r) {
             // The arc runs over the top from (90, 52) to (38, 52). The two legs continue from
             // those ends, with a radius of 6 to match half the arc's thickness of 12.
             Shape shackle = Arc({64.f, 52.f}, 26.f, 12.f, 0.f, 180.f);
             shackle = Union(shackle, Capsule({38.f, 52.f}, {38.f, 66.f}, 6.f));
             shackle = Union(shackle, Capsule({90.f, 52.f}, {90.f, 66.f}, 6.f));
             Outlined(r, shackle, Hex(0xB7BDC9));
             // Painted after the shackle so that the body, which starts at y = 56, hides the lower
             // ends of the legs at 66.
             Outlined(r, RoundedBox({64.f, 86.f}, {40.f, 30.f}, 8.f),
                      VerticalGradient(56.f, 116.f, Hex(0xFFD54A), Hex(0xE59B14)));
             r.Fill(Union(Circle({64.f, 80.f}, 8.f), Capsule({64.f, 80.f}, {64.f, 98.f}, 4.f)), Ink);
         }});
    out.push_back({"shield", "blue shield", 128, 128, {0, 0, 0, 0}, false, [](Raster& r) {
                       Outlined(r, ShieldShape({64.f, 64.f}, 96.f, 110.f),
                                VerticalGradient(9.f, 119.f, Hex(0x57B6FF), Hex(0x1F6FD1)));
                       r.Fill(Outline(ShieldShape({64.f, 66.f}, 76.f, 88.f), 5.f), Rgba(1.f, 1.f, 1.f, 0.8f));
                       r.Fill(Ellipse({48.f, 38.f}, {14.f, 8.f}), Rgba(1.f, 1.f, 1.f, 0.4f));
                   }});
    out.push_back({"tick", "green tick", 128, 128, {0, 0, 0, 0}, false, [](Raster& r) {
                       Shape tick = Union(Capsule({26.f, 66.f}, {52.f, 94.f}, 11.f),
                                          Capsule({52.f, 94.f}, {102.f, 34.f}, 11.f));
                       Outlined(r, tick, Hex(0x3FCB5A));
                   }});
    out.push_back({"cross", "red cross", 128, 128, {0, 0, 0, 0}, false, [](Raster& r) {
                       Outlined(r, Cross({64.f, 64.f}, 36.f, 11.f), Hex(0xF0473E));
                   }});
    out.push_back({"arrow_left", "white arrow pointing left", 128, 128, {0, 0, 0, 0}, false, [](Raster& r) {
                       Outlined(r, Chevron(false), White);
                   }});
    out.push_back({"arrow_right", "white arrow pointing right", 128, 128, {0, 0, 0, 0}, false, [](Raster& r) {
                       Outlined(r, Chevron(true), White);
                   }});
    out.push_back({"back", "white turn-back arrow", 128, 128, {0, 0, 0, 0}, false, [](Raster& r) {
                       // This is the right half of a ring, ending at (70, 38) and (70, 102). Tail
                       // and base start at exactly those points with half the ring's thickness, so
                       // the stroke keeps its width.
                       Shape arc = Arc({70.f, 70.f}, 32.f, 13.f, -90.f, 90.f);
                       Shape tail = Capsule({70.f, 38.f}, {40.f, 38.f}, 6.5f);
                       Shape head = Polygon({{16.f, 38.f}, {46.f, 14.f}, {46.f, 62.f}});
                       Shape base = Capsule({70.f, 102.f}, {50.f, 102.f}, 6.5f);
                       Outlined(r, Union(Union(arc, Union(tail, base)), head), White);
                   }});
    out.push_back({"gear", "settings gear", 128, 128, {0, 0, 0, 0}, false, [](Raster& r) {
                       Outlined(r, Gear({64.f, 64.f}), Hex(0xE6E9EF));
                   }});
    out.push_back({"sound_on", "speaker with sound waves", 128, 128, {0, 0, 0, 0}, false, [](Raster& r) {
                       Shape waves = Union(Arc({66.f, 64.f}, 22.f, 8.f, -45.f, 45.f),
                                           Arc({66.f, 64.f}, 42.f, 8.f, -45.f, 45.f));
                       // One union gets one outline pass. Drawing the waves separately would lay
                       // their dark rims over the speaker wherever they meet.
                       Outlined(r, Union(Speaker(), waves), White);
                   }});
    out.push_back({"sound_off", "speaker crossed out", 128, 128, {0, 0, 0, 0}, false, [](Raster& r) {
                       Outlined(r, Speaker(), White);
                       // A second Outlined call, unlike the union above, gives the cross its own
                       // colour and lets its dark rim separate it from the speaker beneath.
                       Outlined(r, Cross({96.f, 64.f}, 14.f, 6.f), Hex(0xF0473E));
                   }});
    out.push_back({"music_on", "musical note", 128, 128, {0, 0, 0, 0}, false, [](Raster& r) {
                       Outlined(r, Note(), White);
                   }});
    out.push_back({"music_off", "musical note struck through", 128, 128, {0, 0, 0, 0}, false, [](Raster& r) {
                       Outlined(r, Note(), White);
                       Outlined(r, Capsule({18.f, 18.f}, {110.f, 110.f}, 6.f), Hex(0xF0473E));
                   }});
    out.push_back({"crown", "gold crown", 128, 128, {0, 0, 0, 0}, false, [](Raster& r) {
                       // The drawing size equals the picture's width, so the figures are painted
                       // at scale 1.
                       Draw(r, {128.f, CrownFigures()});
                   }});
    out.push_back({"gift", "gift box with a bow", 128, 128, {0, 0, 0, 0}, false, [](Raster& r) {
                       // Bow, box, lid and ribbons are stacked in this order: the lid covers the
                       // box's upper edge, and the ribbons come last, without a rim, so that they
                       // run on across the lid.
                       Outlined(
                           r, Union(Ellipse({48.f, 30.f}, {18.f, 11.f}), Ellipse({80.f, 30.f}, {18.f, 11.f})),
                           Hex(0xFFD54A));
                       Outlined(r, RoundedBox({64.f, 84.f}, {40.f, 32.f}, 6.f), Hex(0xF0473E));
                       Outlined(r, RoundedBox({64.f, 50.f}, {48.f, 12.f}, 5.f), Hex(0xFF6B5E));
                       r.Fill(RoundedBox({64.f, 82.f}, {9.f, 34.f}, 2.f), Hex(0xFFD54A));
                       r.Fill(RoundedBox({64.f, 50.f}, {9.f, 12.f}, 2.f), Hex(0xFFD54A));
                   }});
    out.push_back(
        {"ad_badge", "advertisement badge: play sign and AD", 128, 96, {0, 0, 0, 0}, false, [](Raster& r) {
             Outlined(r, RoundedBox({64.f, 48.f}, {58.f, 40.f}, 14.f),
                      VerticalGradient(8.f, 88.f, Hex(0xFFA43B), Hex(0xF26A1B)));
             r.Fill(Polygon({{22.f, 26.f}, {50.f, 48.f}, {22.f, 70.f}}), White);
             r.Text("AD", {86.f, 49.f}, 40.f, White);
         }});
    return out;
}

std::vector<PictureSpec> ArenaBadges() {
    // Each badge: the arena's sky over water, and what makes the arena dangerous.
    const auto badge = [](Raster& r, std::uint32_t skyTop, std::uint32_t skyBottom) {
        const Shape frame = Circle({64.f, 64.f}, 56.f);
        Outlined(r, frame, VerticalGradient(8.f, 120.f, Hex(skyTop), Hex(skyBottom)));
        // The intersection cuts the water box to the disc, so the water follows the round frame
        // and leaves its dark rim untouched.
        r.Fill(Intersect(frame, RoundedBox({64.f, 104.f}, {60.f, 22.f}, 0.f)),
               VerticalGradient(82.f, 124.f, Hex(0x4FC3F7), Hex(0x1E88E5)));
    };
    const Rgba steel = Hex(0xDDE3EA), danger = Hex(0xF0473E);
    std::vector<PictureSpec> out;
    out.push_back(
        {"arena_circle",
         "arena badge: a round platform with a spinning blade",
         128,
         128,
         {0, 0, 0, 0},
         false,
         [=](Raster& r) {
             badge(r, 0x7FD3FF, 0xCDEBFA);
             Outlined(r, Ellipse({64.f, 84.f}, {40.f, 14.f}), Hex(0xFFE08A), 4.f);
             // The blade as the arena shows it: a red bar with white hazard stripes.
             const Vec2 from{26.f, 58.f}, to{102.f, 70.f};
             Outlined(r, Capsule(from, to, 6.f), danger, 4.f);
             for (float t : {0.16f, 0.34f, 0.66f, 0.84f})
                 r.Fill(Capsule(from + (to - from) * (t - 0.04f), from + (to - from) * (t + 0.04f), 4.f),
                        White);
             Outlined(r, Circle({64.f, 64.f}, 9.f), Hex(0x4A5060), 4.f);
         }});
    out.push_back({"arena_train",
                   "arena badge: rails across platforms and a train",
                   128,
                   128,
                   {0, 0, 0, 0},
                   false,
                   [=](Raster& r) {
                       badge(r, 0xF08A5D, 0xFCE3C4);
                       Outlined(r, RoundedBox({64.f, 92.f}, {46.f, 8.f}, 3.f), Hex(0xA1887F), 4.f);
                       Outlined(r, RoundedBox({64.f, 60.f}, {28.f, 26.f}, 9.f), danger, 4.f);
                       r.Fill(RoundedBox({64.f, 50.f}, {18.f, 8.f}, 3.f), Hex(0xBBDEFB));
                       for (float x : {50.f, 78.f})
                           Outlined(r, Circle({x, 76.f}, 5.f), Hex(0xFFE082), 3.f);
                   }});
    out.push_back(
        {"arena_square",
         "arena badge: a saw sweeping a square path",
         128,
         128,
         {0, 0, 0, 0},
         false,
         [=](Raster& r) {
             badge(r, 0xB39DDB, 0xE0D4F5);
             r.Fill(Outline(RoundedBox({64.f, 64.f}, {32.f, 32.f}, 4.f), 5.f), Rgba(1.f, 1.f, 1.f, 0.8f));
             // The saw is centred on the path's upper right corner, 64 + 32 by 64 - 32. Each
             // tooth's base lies at radius 15, just inside the disc of 16, so teeth and disc join
             // without gaps, and its 28 degrees out of every 36 leave a notch between neighbours.
             Shape saw = Circle({96.f, 32.f}, 16.f);
             for (int i = 0; i < 10; ++i) {
                 const float a = static_cast<float>(i) * 36.f;
                 saw = Union(saw, Polygon({Polar({96.f, 32.f}, 15.f, a - 14.f), Polar({96.f, 32.f}, 24.f, a),
                                           Polar({96.f, 32.f}, 15.f, a + 14.f)}));
             }
             Outlined(r, saw, steel, 4.f);
             r.Fill(Circle({96.f, 32.f}, 5.f), danger);
         }});
    return out;
}

std::vector<FigureGroup> CrownFigures() {
    Figure body{Figure::Kind::Polygon,
                {},
                {},
                0.f,
                {{16.f, 42.f},
                 {40.f, 70.f},
                 {64.f, 30.f},
                 {88.f, 70.f},
                 {112.f, 42.f},
                 {104.f, 100.f},
                 {24.f, 100.f}},
                Hex(0xFFE27A),
                Gold,
                30.f,
                112.f};
    // The band copies the body to share its colours and its gradient span of 30 to 112, which lets
    // Draw fill both as one shape. Its lower edge, 104 + 9 = 113, is what AppIcon uses to seat the
    // crown, so change the two together.
    Figure band = body;
    band.kind = Figure::Kind::RoundedBox;
    band.centre = {64.f, 104.f};
    band.halfSize = {42.f, 9.f};
    band.radius = 4.f;
    band.points.clear();
    std::vector<FigureGroup> groups{{{body, band}, 5.f}};
    // Each ball is a group of its own, painted after the body, so its rim shows against the gold.
    // The centres lie 4 units above the crown's points.
    for (Vec2 tip : {Vec2(16.f, 38.f), Vec2(64.f, 26.f), Vec2(112.f, 38.f)})
        groups.push_back(
            {{{Figure::Kind::Ellipse, tip, {8.f, 8.f}, 0.f, {}, Hex(0xFF6FA8), Hex(0xFF6FA8)}}, 4.f});
    // An outline of 0 makes Draw and Svg leave out the dark band, so this gem sits flat on the
    // gold.
    groups.push_back(
        {{{Figure::Kind::Ellipse, {64.f, 82.f}, {8.f, 8.f}, 0.f, {}, Hex(0x4FC3F7), Hex(0x4FC3F7)}}, 0.f});
    return groups;
}

std::vector<PictureSpec> PortraitPictures(const std::vector<std::string>& names) {
    // Background colours cycle through a bright palette so neighbouring portraits differ.
    static const std::uint32_t palette[] = {0x4FC3F7, 0xFF8A65, 0x81C784, 0xBA68C8, 0xFFD54F, 0x4DB6AC,
                                            0xF06292, 0x9575CD, 0xAED581, 0xFFB74D, 0x64B5F6, 0xE57373};
    std::vector<PictureSpec> out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        char file[48];
        // Numbers start at 1 and have at least two digits: the first name gives character_01 and
        // the hundredth character_100. The number comes from the list position, so reordering the
        // names renames the files.
        std::snprintf(file, sizeof file, "portraits/character_%02zu", i + 1);
        const std::string name = names[i];
        // With twelve colours, the thirteenth portrait takes the first one again.
        const Rgba background = Hex(palette[i % std::size(palette)]);
        const std::string number = std::to_string(i + 1);
        out.push_back(
            {file,
             "stand-in portrait of character " + number + (name.empty() ? "" : " (" + name + ")"),
             256,
             256,
             {0, 0, 0, 0},
             true,
             [=](Raster& r) {
                 r.Fill(RoundedBox({128.f, 128.f}, {126.f, 126.f}, 36.f),
                        VerticalGradient(0.f, 256.f, background, background * Rgba(0.7f, 0.7f, 0.7f, 1.f)));
                 // A faceless figure with a question mark: clearly not the real art.
                 const Rgba figure(1.f, 1.f, 1.f, 0.55f);
                 // The shoulders are cut to the background's rounded box so that they do not spill
                 // past its corners. They begin at y = 174 and the head ends at 164; if the
                 // translucent fills overlapped, the overlap would look brighter.
                 r.Fill(Intersect(Ellipse({128.f, 250.f}, {92.f, 76.f}),
                                  RoundedBox({128.f, 128.f}, {126.f, 126.f}, 36.f)),
                        figure);
                 r.Fill(Circle({128.f, 112.f}, 52.f), figure);
                 r.Text("?", {128.f, 114.f}, 84.f, Ink);
                 // The corner tag.
                 r.Fill(Intersect(Polygon({{256.f, 140.f}, {256.f, 256.f}, {140.f, 256.f}}),
                                  RoundedBox({128.f, 128.f}, {126.f, 126.f}, 36.f)),
                        Hex(0xE53935));
                 r.Text("TEMP", {224.f, 224.f}, 24.f, White, -45.f);
                 r.Text(number, {34.f, 34.f}, 34.f, Ink);
                 // An empty name is allowed and leaves only the number on the picture, just as the
                 // description then omits the parentheses.
                 if (!name.empty()) r.Text(name, {136.f, 36.f}, 30.f, Ink);
             }});
    }
    return out;
}

} // namespace pictures
