#pragma once

#include "tools/pictures/VectorFigure.h"

#include <filesystem>
#include <string>

namespace pictures {

/// The launcher icon: the game's yellow character, wearing the crown of the interface pictures,
/// on a grass platform over the water, in a 128-unit square.
VectorDrawing AppIcon();

/// Writes the icon into a hicolor icon theme folder: NxN/apps/floatfall.png at the sizes launchers
/// ask for and scalable/apps/floatfall.svg. Returns the files that could not be written.
std::vector<std::string> WriteAppIcons(const std::filesystem::path& hicolor);

} // namespace pictures
