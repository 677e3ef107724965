/*
 * Renders one VectorDrawing in two ways: Draw paints it into a raster at whatever scale the
 * raster's width asks for, and Svg writes it as text in the drawing's own units. Both go through
 * the groups in order and put a group's dark band beneath all its fills, so figures in a group
 * look joined while later groups lie on top. GradientSpan is shared by both, which keeps the
 * shading the same in either output. A change to how a figure kind looks has to be made in both
 * ShapeOf and Element.
 */
#include "tools/pictures/VectorFigure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace pictures {

namespace {

/// The figure scaled by `k`, grown by `grow` (after scaling) all round. Growing the radii keeps
/// flat ellipses' bands even, where offsetting their approximate distance would not.
Shape ShapeOf(const Figure& f, float k, float grow = 0.f) {
    switch (f.kind) {
    case Figure::Kind::RoundedBox:
        // The corner radius grows along with the half size, so the band is equally wide round the
        // corners: a half size of 59 and radius of 26 grown by 3 become 62 and 29.
        return RoundedBox(f.centre * k, f.halfSize * k + Vec2(grow), f.radius * k + grow);
    case Figure::Kind::Ellipse:
        return Ellipse(f.centre * k, f.halfSize * k + Vec2(grow));
    case Figure::Kind::Polygon: {
        std::vector<Vec2> points;
        for (Vec2 p : f.points)
            points.push_back(p * k);
        return Offset(Polygon(std::move(points)), grow);
    }
    }
    return Circle({0.f, 0.f}, 0.f);
}

/// Where the figure's gradient starts and ends, down the drawing.
std::pair<float, float> GradientSpan(const Figure& f) {
    // An explicit span counts as set when either end is not 0, so 0 to 90 works, while 0 to 0
    // means the figure's own top and bottom.
    if (f.gradientTop != 0.f || f.gradientBottom != 0.f) return {f.gradientTop, f.gradientBottom};
    if (f.kind != Figure::Kind::Polygon) return {f.centre.y - f.halfSize.y, f.centre.y + f.halfSize.y};
    // A polygon without an explicit span must have at least one point, since front() is read
    // before the loop.
    float top = f.points.front().y, bottom = top;
    for (Vec2 p : f.points) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    return {top, bottom};
}

std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
    std::string s = text;
    // Stops at the decimal point at the latest, so zeros of the whole part survive: "2.80" becomes
    // "2.8", and "100.00" becomes "100." and then "100".
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

std::string Colour(Rgba c) {
    char text[8];
    // Clamping keeps each channel within two hex digits, so '#', six digits and the terminator
    // exactly fill the buffer. Alpha is not included; callers write it as a separate opacity
    // attribute.
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return text;
}

/// The figure's outline as an SVG element, with `attributes` (its paint) added.
std::string Element(const Figure& f, const std::string& attributes) {
    switch (f.kind) {
    case Figure::Kind::RoundedBox:
        return "<rect x=\"" + Number(f.centre.x - f.halfSize.x) + "\" y=\"" +
               Number(f.centre.y - f.halfSize.y) + "\" width=\"" + Number(2.f * f.halfSize.x) +
               "\" height=\"" + Number(2.f * f.halfSize.y) + "\" rx=\"" + Number(f.radius) + "\" " +
               attributes + "/>";
    case Figure::Kind::Ellipse:
        return "<ellipse cx=\"" + Number(f.centre.x) + "\" cy=\"" + Number(f.centre.y) + "\" rx=\"" +
               Number(f.halfSize.x) + "\" ry=\"" + Number(f.halfSize.y) + "\" " + attributes + "/>";
    case Figure::Kind::Polygon: {
        std::string points;
        for (Vec2 p : f.points)
            points += (points.empty() ? "" : " ") + Number(p.x) + "," + Number(p.y);
        return "<polygon points=\"" + points + "\" " + attributes + "/>";
    }
    }
    return {};
}

std::string Opacity(float alpha) {
    return alpha < 1.f ? " fill-opacity=\"" + Number(alpha) + "\"" : "";
}

} // namespace

void Draw(Raster& raster, const VectorDrawing& drawing) {
    // Only the width sets the scale, as drawings are square: 256 pixels for a size of 128 gives k
    // = 2.
    const float k = static_cast<float>(raster.width()) / drawing.size;
    for (const FigureGroup& group : drawing.groups) {
        if (group.figures.empty()) continue;
        if (group.outline > 0.f) {
            const float grow = group.outline * k;
            // The grown shapes are united and filled once. Separate fills would blend their soft
            // edge pixels twice where figures meet.
            Shape all = ShapeOf(group.figures.front(), k, grow);
            for (std::size_t i = 1; i < group.figures.size(); ++i)
                all = Union(all, ShapeOf(group.figures[i], k, grow));
            raster.Fill(all, Ink);
        }
        for (std::size_t i = 0; i < group.figures.size();) {
            const Figure& f = group.figures[i];
            const auto span = GradientSpan(f);
            Shape same = ShapeOf(f, k);
            // Adjacent figures with equal colours and span are merged into one fill, so no seam
            // shows between a head and its body. Only direct neighbours are merged, which
            // preserves the stacking order. This loop also advances `i` for the outer one.
            for (++i; i < group.figures.size() && group.figures[i].top == f.top &&
                      group.figures[i].bottom == f.bottom && GradientSpan(group.figures[i]) == span;
                 ++i)
                same = Union(same, ShapeOf(group.figures[i], k));
            raster.Fill(same, VerticalGradient(span.first * k, span.second * k, f.top, f.bottom));
        }
    }
}

std::string Svg(const VectorDrawing& drawing) {
    std::string defs, body;
    int gradients = 0;
    for (const FigureGroup& group : drawing.groups) {
        // A stroke twice the band's width, drawn under the fills, leaves exactly the band outside.
        if (group.outline > 0.f)
            for (const Figure& f : group.figures)
                body +=
                    "  " +
                    Element(f, "fill=\"" + Colour(Ink) + "\" stroke=\"" + Colour(Ink) + "\" stroke-width=\"" +
                                   Number(2.f * group.outline) + "\" stroke-linejoin=\"round\"") +
                    "\n";
        // The fills come in a second pass, after every stroke of the group, so that no figure's
        // stroke covers its neighbour's fill.
        for (const Figure& f : group.figures) {
            std::string paint;
            if (f.top == f.bottom) {
                paint = "fill=\"" + Colour(f.top) + "\"" + Opacity(f.top.a);
            } else {
                const auto [top, bottom] = GradientSpan(f);
                // The counter runs through the whole drawing, because ids must be unique within an
                // SVG document.
                const std::string id = "g" + std::to_string(++gradients);
                // userSpaceOnUse makes the ends drawing coordinates. By default they would be
                // relative to each element's bounding box, and figures sharing one span would each
                // get a full gradient of their own.
                defs += "    <linearGradient id=\"" + id +
                        "\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"" + Number(top) +
                        "\" x2=\"0\" y2=\"" + Number(bottom) + "\"><stop offset=\"0\" stop-color=\"" +
                        Colour(f.top) + "\"" +
                        (f.top.a < 1.f ? " stop-opacity=\"" + Number(f.top.a) + "\"" : "") +
                        "/><stop offset=\"1\" stop-color=\"" + Colour(f.bottom) + "\"" +
                        (f.bottom.a < 1.f ? " stop-opacity=\"" + Number(f.bottom.a) + "\"" : "") +
                        "/></linearGradient>\n";
                paint = "fill=\"url(#" + id + ")\"";
            }
            body += "  " + Element(f, paint) + "\n";
        }
    }
    const std::string size = Number(drawing.size);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + size + "\" height=\"" + size +
           "\" viewBox=\"0 0 " + size + " " + size + "\">\n" +
           (defs.empty() ? "" : "  <defs>\n" + defs + "  </defs>\n") + body + "</svg>\n";
}

} // namespace pictures
