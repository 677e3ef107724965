#pragma once

#include "tools/pictures/Raster.h"

#include <string>
#include <vector>

namespace pictures {

/// The dark outline colour of every outlined picture.
inline const Rgba Ink = Hex(0x2B2F3A);

/// One filled figure of a vector drawing, in the drawing's own units (y down).
struct Figure {
    enum class Kind { RoundedBox, Ellipse, Polygon };
    Kind kind = Kind::Polygon;
    Vec2 centre{0.f};
    Vec2 halfSize{0.f};       // RoundedBox: half its size; Ellipse: its radii
    float radius = 0.f;       // RoundedBox: the corners' radius
    std::vector<Vec2> points; // Polygon, in order
    /// Colours at the top and bottom of the gradient (the same twice: a flat colour).
    Rgba top{1.f}, bottom{1.f};
    /// Where the gradient runs from and to, down the drawing (both 0: the figure's own top and bottom).
    float gradientTop = 0.f, gradientBottom = 0.f;
};

/// Figures drawn together: first one dark band around all of them, `outline` wide, then their fills
/// (neighbours of the same paint as one shape), so touching figures read as one outlined shape.
struct FigureGroup {
    std::vector<Figure> figures;
    float outline = 0.f;
};

/// A drawing `size` units square that can be painted at any resolution or written as SVG.
struct VectorDrawing {
    float size = 128.f;
    std::vector<FigureGroup> groups;
};

/// Draws the drawing scaled to fill `raster` (which should be square).
void Draw(Raster& raster, const VectorDrawing& drawing);
/// The drawing as a standalone SVG document.
std::string Svg(const VectorDrawing& drawing);

} // namespace pictures
