#pragma once

#include "tools/pictures/Raster.h"
#include "tools/pictures/VectorFigure.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace pictures {

/// One picture the generator writes: its name under sprites/, what it shows and how it is drawn.
struct PictureSpec {
    std::string name; // "coin" → sprites/coin.png
    std::string description;
    int width = 128;
    int height = 128;
    /// 9-slice border in pixels: left, bottom, right, top (all 0: not sliced).
    std::array<int, 4> border{0, 0, 0, 0};
    bool placeholder = false;
    std::function<void(Raster&)> draw;
};

/// The interface pictures: panels, buttons, icons, bars.
std::vector<PictureSpec> InterfacePictures();
/// The arena badges of the level-progress strip, one per kind of arena.
std::vector<PictureSpec> ArenaBadges();
/// The crown of sprites/crown in its 128-pixel square, as figures the application icon wears too.
std::vector<FigureGroup> CrownFigures();
/// Stand-in portraits, one per character name (numbered 1.. in list order).
std::vector<PictureSpec> PortraitPictures(const std::vector<std::string>& characterNames);

} // namespace pictures
