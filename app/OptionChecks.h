#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace floatfall {

// The checks of the command line's values, each failing with one line that says what is wrong.

/// A whole number of frames, 0 or more.
const CLI::Validator& FrameCount();
/// A folder that exists or can be made: never empty, never an existing file.
const CLI::Validator& DataDirectoryPath();

/// A window size in screen points, "WIDTHxHEIGHT" (e.g. 720x1280), each side 64 to 8192.
const CLI::Validator& WindowSize();
/// Reads a size that WindowSize accepted; false (sizes untouched) for any other text.
bool ParseWindowSize(const std::string& text, int& width, int& height);

/// The scale of the 3D scene: "auto" or a number from 0.6 to 1.0.
const CLI::Validator& RenderScaleText();

/// Errors of the command line as one line each, without the help hint.
std::string OneLineFailure(const CLI::App* app, const CLI::Error& error);

} // namespace floatfall
