#pragma once

#include <nlohmann/json_fwd.hpp>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class FieldReader;

/// True for a relative path of plain segments ("Prefabs/Blade/Blade", "sounds/click.wav"): no
/// leading slash, no "." or ".." segment, no backslash, no empty segment, no control character.
/// Content paths never leave the content folder.
bool IsSafeContentPath(std::string_view path);

/// `text` in double quotes, as messages show names and paths.
std::string Quoted(std::string_view text);

/// A file under the content folder named by a path field of a content file.
struct ContentFile {
    std::string path;     // as written in the content, e.g. "sounds/click"
    std::string filePath; // on disk, e.g. "<content>/sounds/click.wav"
};

/// Reads a path field that must name an existing file under the reader's content folder (for asset
/// handle types: sounds, sprites, meshes, materials). The path may be written with or without one
/// of `extensions` (".wav"); the first extension that exists wins. Reports through `reader` and
/// returns nothing when the value is not a string, not a safe path, or names no file.
std::optional<ContentFile> ReadContentFile(const nlohmann::json& value, FieldReader& reader,
                                           std::initializer_list<std::string_view> extensions);

} // namespace engine
