/*
 * Composes the launcher icon as a vector drawing and writes it out as PNGs of several sizes plus
 * one SVG. AppIcon() stacks figure groups from back to front and reuses the crown figures after
 * shrinking them. WriteAppIcons() passes that one drawing to both Draw and Svg, so both formats
 * come from the same shapes. A PNG that cannot be saved does not stop the rest; its path is
 * collected and returned.
 */
#include "tools/pictures/AppIcon.h"

#include "tools/pictures/Pictures.h"

#include <fstream>

namespace pictures {

namespace {

constexpr int Sizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

Figure Flat(Figure::Kind kind, Vec2 centre, Vec2 halfSize, float radius, Rgba top, Rgba bottom) {
    return {kind, centre, halfSize, radius, {}, top, bottom};
}

/// `groups` scaled by `scale` about the origin, then moved by `offset`.
std::vector<FigureGroup> Placed(std::vector<FigureGroup> groups, float scale, Vec2 offset) {
    for (FigureGroup& group : groups) {
        group.outline *= scale;
        for (Figure& f : group.figures) {
            f.centre = f.centre * scale + offset;
            f.halfSize *= scale;
            f.radius *= scale;
            for (Vec2& p : f.points)
                p = p * scale + offset;
            // Both ends at 0 mean that no gradient span was set, so they must stay 0 and let the
            // span follow the figure's own extent. Adding offset.y to them would turn them into a
            // real span of zero length.
            if (f.gradientTop != 0.f || f.gradientBottom != 0.f) {
                f.gradientTop = f.gradientTop * scale + offset.y;
                f.gradientBottom = f.gradientBottom * scale + offset.y;
            }
        }
    }
    return groups;
}

} // namespace

VectorDrawing AppIcon() {
    using Kind = Figure::Kind;
    VectorDrawing icon{128.f, {}};
    auto& g = icon.groups;
    g.push_back(
        {{Flat(Kind::RoundedBox, {64.f, 64.f}, {59.f, 59.f}, 26.f, Hex(0x7ED8FF), Hex(0x1F6FD1))}, 3.f});
    g.push_back({{Flat(Kind::Ellipse, {64.f, 99.f}, {46.f, 15.f}, 0.f, Hex(0xC99A6B), Hex(0x8C6240)),
                  Flat(Kind::Ellipse, {64.f, 91.f}, {46.f, 15.f}, 0.f, Hex(0xA6E585), Hex(0x6CC25A))},
                 3.f});
    const Rgba yellow = Hex(0xFFE45C), yellowDark = Hex(0xF2B619);
    Figure body = Flat(Kind::RoundedBox, {64.f, 72.f}, {16.f, 20.f}, 15.f, yellow, yellowDark);
    Figure head = Flat(Kind::Ellipse, {64.f, 45.f}, {15.f, 15.f}, 0.f, yellow, yellowDark);
    // One gradient down the whole figure, so head and body read as one body.
    for (Figure* f : {&body, &head}) {
        // 30 is the top of the head (45 - 15) and 92 the bottom of the body (72 + 20). With equal
        // colours and spans, Draw also fills the two as one shape.
        f->gradientTop = 30.f;
        f->gradientBottom = 92.f;
    }
    g.push_back({{body, head}, 3.f});
    g.push_back({{Flat(Kind::Ellipse, {58.f, 43.f}, {2.8f, 3.4f}, 0.f, Ink, Ink),
                  Flat(Kind::Ellipse, {70.f, 43.f}, {2.8f, 3.4f}, 0.f, Ink, Ink)},
                 0.f});
    // The crown's band (bottom edge at 113 of its square) rests on top of the head.
    constexpr float crownScale = 0.3f;
    // The x offset keeps the crown centred: 64 * 0.3 + 44.8 = 64. The y offset is 32 - 33.9 =
    // -1.9, so the band's edge lands at 32, two units below the top of the head.
    for (FigureGroup& part :
         Placed(CrownFigures(), crownScale, {64.f * (1.f - crownScale), 32.f - 113.f * crownScale}))
        g.push_back(std::move(part));
    return icon;
}

std::vector<std::string> WriteAppIcons(const std::filesystem::path& hicolor) {
    const VectorDrawing icon = AppIcon();
    std::vector<std::string> failed;
    for (int size : Sizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path file = hicolor / name / "apps" / "floatfall.png";
        std::error_code ec;
        // The error code is not examined here: without its folder the PNG cannot be written, and
        // Save reports that.
        std::filesystem::create_directories(file.parent_path(), ec);
        Raster raster(size, size);
        Draw(raster, icon);
        if (!raster.Save(file.string())) failed.push_back(file.string());
    }
    const std::filesystem::path svg = hicolor / "scalable" / "apps" / "floatfall.svg";
    std::error_code ec;
    std::filesystem::create_directories(svg.parent_path(), ec);
    std::ofstream out(svg);
    out << Svg(icon);
    if (!out) failed.push_back(svg.string());
    return failed;
}

} // namespace pictures
