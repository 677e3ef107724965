#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pictures {

using Vec2 = glm::vec2;
using Rgba = glm::vec4; // straight alpha, 0..1

/// Signed distance in pixels from a point to a shape's edge: negative inside.
using Shape = std::function<float(Vec2)>;
/// Colour of a point (gradients); constant colours convert to it.
using Paint = std::function<Rgba(Vec2)>;

/// An RGBA picture that shapes are painted into, edge pixels blended by their coverage.
class Raster {
public:
    Raster(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    /// Paints `shape` with `paint` (y runs down, origin at the top-left corner, pixel centres at .5).
    void Fill(const Shape& shape, const Paint& paint, float opacity = 1.f);
    void Fill(const Shape& shape, Rgba colour, float opacity = 1.f);
    /// Paints UTF-8 `text` with its box centred on `centre`, `pixelHeight` tall (DejaVu Sans Bold).
    void Text(const std::string& text, Vec2 centre, float pixelHeight, Rgba colour, float angleDegrees = 0.f);
    /// Writes a PNG; false when the file cannot be written.
    bool Save(const std::string& path) const;

private:
    void Blend(int x, int y, Rgba colour, float coverage);
    int width_, height_;
    std::vector<Rgba> pixels_;
};

// Shapes.
Shape Circle(Vec2 centre, float radius);
Shape Ellipse(Vec2 centre, Vec2 radii);
Shape RoundedBox(Vec2 centre, Vec2 halfSize, float radius);
/// A thick line with round ends.
Shape Capsule(Vec2 a, Vec2 b, float radius);
/// A closed polygon (any simple polygon, points in order).
Shape Polygon(std::vector<Vec2> points);
/// A ring segment with round ends, angles in degrees, 0 to the right, counter-clockwise on screen.
Shape Arc(Vec2 centre, float radius, float thickness, float fromDegrees, float toDegrees);
Shape Union(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
/// The band of `thickness` around a shape's edge.
Shape Outline(Shape s, float thickness);
Shape Offset(Shape s, float grow);

// Paints.
Paint VerticalGradient(float top, float bottom, Rgba topColour, Rgba bottomColour);
Paint RadialGradient(Vec2 centre, float radius, Rgba inner, Rgba outer);
Rgba Hex(std::uint32_t rgb, float alpha = 1.f);

} // namespace pictures
