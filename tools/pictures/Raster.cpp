/*
 * Paints small pictures in memory and writes them as PNG. A Shape is a function giving the signed
 * distance of a point from an edge in pixels, negative inside, and a Paint gives the colour at a
 * point. Fill asks both at pixel centres, while Text builds a coverage bitmap from a font; both
 * end in Blend, which changes the pixels. Shapes combine by wrapping one function in another, so a
 * complex shape costs more per pixel.
 */
#include "tools/pictures/Raster.h"

#include <stb_image_write.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>

namespace pictures {

// Pixels start fully transparent. The product is taken as int and must fit one.
Raster::Raster(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), Rgba(0.f)) {}

// Lays a colour over the pixel with alpha stored unmultiplied. Pixels outside the picture are
// dropped, so callers may draw past its edges.
void Raster::Blend(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const float a = std::clamp(c.a * coverage, 0.f, 1.f);
    if (a <= 0.f) return;
    Rgba& d = pixels_[static_cast<std::size_t>(y * width_ + x)];
    const float outA = a + d.a * (1.f - a);
    // The division takes the alpha back out of the colour. White at 0.5 over an empty pixel stays
    // white with alpha 0.5; over opaque black it gives mid grey with alpha 1.
    const glm::vec3 rgb = (glm::vec3(c) * a + glm::vec3(d) * d.a * (1.f - a)) / std::max(outA, 1e-6f);
    d = Rgba(rgb, outA);
}

void Raster::Fill(const Shape& shape, const Paint& paint, float opacity) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // Distance in pixels turned into coverage: a one-pixel soft edge.
            const float coverage = std::clamp(0.5f - shape(p), 0.f, 1.f);
            // A point on the edge gets half coverage, half a pixel inside gets full coverage, and
            // half a pixel outside gets none.
            if (coverage > 0.f) Blend(x, y, paint(p), coverage * opacity);
        }
}

void Raster::Fill(const Shape& shape, Rgba colour, float opacity) {
    Fill(
        shape, [colour](Vec2) { return colour; }, opacity);
}

void Raster::Text(const std::string& text, Vec2 centre, float pixelHeight, Rgba colour, float angleDegrees) {
    // Kept between calls so that the file is read once. The font info points into these bytes, so
    // they must stay unchanged while it is in use.
    static std::vector<unsigned char> font;
    static stbtt_fontinfo info;
    if (font.empty()) {
        std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", std::ios::binary);
        font.assign(std::istreambuf_iterator<char>(in), {});
        if (font.empty() || !stbtt_InitFont(&info, font.data(), 0)) {
            // Without a usable font the text is left out and the picture is still drawn; clearing
            // makes the next call try again.
            font.clear();
            return;
        }
    }
    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Lay the text out on a coverage bitmap, then stamp it rotated about its centre.
    std::vector<int> codes;
    // Each byte counts as one character code, so the text should be plain ASCII. Unsigned keeps
    // high bytes from turning negative.
    for (unsigned char ch : text)
        codes.push_back(ch);
    float width = 0.f;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, codes[i], &advance, &bearing);
        width += static_cast<float>(advance) * scale;
    }
    // The 4 extra pixels are a margin of 2 on each side, matching the start of the pen and the
    // baseline below.
    const int bw = static_cast<int>(std::ceil(width)) + 4;
    // The descent is negative in font units, so subtracting it adds the part below the baseline.
    const int bh = static_cast<int>(std::ceil(static_cast<float>(ascent - descent) * scale)) + 4;
    std::vector<unsigned char> bitmap(static_cast<std::size_t>(bw * bh), 0);
    float pen = 2.f;
    const int baseline = 2 + static_cast<int>(std::round(static_cast<float>(ascent) * scale));
    for (int code : codes) {
        int advance = 0, bearing = 0, x0, y0, x1, y1;
        stbtt_GetCodepointHMetrics(&info, code, &advance, &bearing);
        stbtt_GetCodepointBitmapBox(&info, code, scale, scale, &x0, &y0, &x1, &y1);
        const int gx = static_cast<int>(std::round(pen)) + x0, gy = baseline + y0;
        const int gw = x1 - x0, gh = y1 - y0;
        // The glyph writer does not know the bitmap's size, so a glyph that would not fit is
        // skipped. A space has an empty box and only moves the pen.
        if (gw > 0 && gh > 0 && gx >= 0 && gy >= 0 && gx + gw <= bw && gy + gh <= bh)
            stbtt_MakeCodepointBitmap(&info, &bitmap[static_cast<std::size_t>(gy * bw + gx)], gw, gh, bw,
                                      scale, scale, code);
        pen += static_cast<float>(advance) * scale;
    }
    const float angle = angleDegrees * std::numbers::pi_v<float> / 180.f;
    const float c = std::cos(angle), s = std::sin(angle);
    const Vec2 half(static_cast<float>(bw) * 0.5f, static_cast<float>(bh) * 0.5f);
    // Half the bitmap's diagonal plus one pixel, so the square scanned below holds the text at any
    // angle.
    const float reach = glm::length(half) + 1.f;
    for (int y = static_cast<int>(centre.y - reach); y <= static_cast<int>(centre.y + reach); ++y)
        for (int x = static_cast<int>(centre.x - reach); x <= static_cast<int>(centre.x + reach); ++x) {
            const Vec2 d = Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - centre;
            // Sample the bitmap at the point turned back by the angle (bilinear).
            const Vec2 q = Vec2(c * d.x + s * d.y, -s * d.x + c * d.y) + half - Vec2(0.5f);
            // Rounds down rather than towards zero, because q is negative just outside the left
            // and top edges.
            const int qx = static_cast<int>(std::floor(q.x)), qy = static_cast<int>(std::floor(q.y));
            const float fx = q.x - static_cast<float>(qx), fy = q.y - static_cast<float>(qy);
            auto at = [&](int ix, int iy) {
                // Points outside count as empty, which lets the border fade out smoothly.
                if (ix < 0 || iy < 0 || ix >= bw || iy >= bh) return 0.f;
                return static_cast<float>(bitmap[static_cast<std::size_t>(iy * bw + ix)]) / 255.f;
            };
            const float v = (at(qx, qy) * (1 - fx) + at(qx + 1, qy) * fx) * (1 - fy) +
                            (at(qx, qy + 1) * (1 - fx) + at(qx + 1, qy + 1) * fx) * fy;
            if (v > 0.f) Blend(x, y, colour, v);
        }
}

bool Raster::Save(const std::string& path) const {
    std::vector<std::uint8_t> bytes(pixels_.size() * 4);
    for (std::size_t i = 0; i < pixels_.size(); ++i)
        for (int k = 0; k < 4; ++k)
            bytes[i * 4 + static_cast<std::size_t>(k)] =
                static_cast<std::uint8_t>(std::lround(std::clamp(pixels_[i][k], 0.f, 1.f) * 255.f));
    return stbi_write_png(path.c_str(), width_, height_, 4, bytes.data(), width_ * 4) != 0;
}

Shape Circle(Vec2 centre, float radius) {
    return [=](Vec2 p) { return glm::length(p - centre) - radius; };
}

Shape Ellipse(Vec2 centre, Vec2 radii) {
    // Scaled circle distance: exact enough for soft one-pixel edges of gentle ellipses.
    return [=](Vec2 p) {
        // Distances are scaled by the smaller radius, so along the longer axis they read short:
        // with radii 16 and 8, a point 2 pixels outside the long end gives 1.
        const Vec2 q = (p - centre) / radii;
        const float k = glm::length(q);
        return (k - 1.f) * std::min(radii.x, radii.y);
    };
}

Shape RoundedBox(Vec2 centre, Vec2 halfSize, float radius) {
    return [=](Vec2 p) {
        // Measures to a box shrunk by the radius, then takes the radius off again, which rounds
        // the corners. The radius must not exceed the smaller half size.
        const Vec2 q = glm::abs(p - centre) - halfSize + Vec2(radius);
        return glm::length(glm::max(q, Vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - radius;
    };
}

Shape Capsule(Vec2 a, Vec2 b, float radius) {
    return [=](Vec2 p) {
        const Vec2 pa = p - a, ba = b - a;
        // Finds the nearest place on the segment, held between its ends, which makes the ends
        // round. The lower limit avoids a division by zero when a equals b, which gives a circle.
        const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.f, 1.f);
        return glm::length(pa - ba * h) - radius;
    };
}

Shape Polygon(std::vector<Vec2> points) {
    return [points = std::move(points)](Vec2 p) {
        float best = 1e9f;
        bool inside = false;
        // j trails i by one and starts at the last point, which closes the outline. With no points
        // the loop is skipped and everything counts as outside.
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Vec2 a = points[j], b = points[i];
            const Vec2 e = b - a, w = p - a;
            const float h = std::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-6f), 0.f, 1.f);
            best = std::min(best, glm::length(w - e * h));
            // Flips for each edge crossed by a ray to the right; an odd count means inside. Level
            // edges fail the first test, so the division by their zero height is never reached.
            if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x))
                inside = !inside;
        }
        return inside ? -best : best;
    };
}

Shape Arc(Vec2 centre, float radius, float thickness, float fromDegrees, float toDegrees) {
    const float toRad = std::numbers::pi_v<float> / 180.f;
    const float from = fromDegrees * toRad, to = toDegrees * toRad;
    // On screen y runs down, so counter-clockwise means negative y.
    const Vec2 endA = centre + Vec2(std::cos(from), -std::sin(from)) * radius;
    const Vec2 endB = centre + Vec2(std::cos(to), -std::sin(to)) * radius;
    return [=](Vec2 p) {
        const Vec2 d = p - centre;
        float angle = std::atan2(-d.y, d.x);
        // Lifts the angle to the first turn at or after the start. For an arc from 0 to 180, a
        // point straight below changes from -90 to 270 and falls outside. Angles are only raised,
        // so the start should not lie below -180 degrees.
        while (angle < from)
            angle += 2.f * std::numbers::pi_v<float>;
        if (angle <= to) return std::abs(glm::length(d) - radius) - thickness * 0.5f;
        // Beyond the sweep the nearer end point counts, which rounds the ends.
        return std::min(glm::length(p - endA), glm::length(p - endB)) - thickness * 0.5f;
    };
}

Shape Union(Shape a, Shape b) {
    return [=](Vec2 p) { return std::min(a(p), b(p)); };
}

Shape Subtract(Shape a, Shape b) {
    // Negating b swaps its inside and outside, so what remains is in a and not in b.
    return [=](Vec2 p) { return std::max(a(p), -b(p)); };
}

Shape Intersect(Shape a, Shape b) {
    return [=](Vec2 p) { return std::max(a(p), b(p)); };
}

Shape Outline(Shape s, float thickness) {
    // Keeps the band from the edge to the given thickness inwards: with 5, distances 0 and -5 are
    // its borders and -2.5 its middle.
    return [=](Vec2 p) { return std::abs(s(p) + thickness * 0.5f) - thickness * 0.5f; };
}

Shape Offset(Shape s, float grow) {
    return [=](Vec2 p) { return s(p) - grow; };
}

Paint VerticalGradient(float top, float bottom, Rgba topColour, Rgba bottomColour) {
    return [=](Vec2 p) {
        // Above top and below bottom the end colours continue unchanged.
        const float t = std::clamp((p.y - top) / std::max(bottom - top, 1e-6f), 0.f, 1.f);
        return topColour + (bottomColour - topColour) * t;
    };
}

Paint RadialGradient(Vec2 centre, float radius, Rgba inner, Rgba outer) {
    return [=](Vec2 p) {
        // The radius must be greater than zero, as it is divided by here.
        const float t = std::clamp(glm::length(p - centre) / radius, 0.f, 1.f);
        return inner + (outer - inner) * t;
    };
}

Rgba Hex(std::uint32_t rgb, float alpha) {
    return Rgba(static_cast<float>((rgb >> 16) & 0xFF) / 255.f, static_cast<float>((rgb >> 8) & 0xFF) / 255.f,
                static_cast<float>(rgb & 0xFF) / 255.f, alpha);
}

} // namespace pictures
