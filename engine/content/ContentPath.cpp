/*
 * Checks paths written in content files and finds the files they name on disk. ReadContentFile
 * accepts only a string that passes IsSafeContentPath, and only then looks under the reader's
 * content folder. Each refusal is reported through the reader and gives an empty optional, so a
 * caller has no need to report it again.
 */
#include "engine/content/ContentPath.h"

#include "engine/core/FieldJson.h"

#include <filesystem>

namespace engine {

std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '"').append(text).append(1, '"');
    return quoted;
}

bool IsSafeContentPath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    for (char c : path)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == '\\') return false;
    std::size_t start = 0;
    // The test is <= so that a trailing slash still yields its empty last segment: for "a/" the
    // second pass starts at 2, equal to the size, and the path is refused.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<ContentFile> ReadContentFile(const nlohmann::json& value, FieldReader& reader,
                                           std::initializer_list<std::string_view> extensions) {
    if (!value.is_string()) {
        reader.Error("expected a content path, found " + detail::Describe(value));
        return std::nullopt;
    }
    const std::string path = value.get<std::string>();
    if (!IsSafeContentPath(path)) {
        reader.Error("\"" + path + "\" is not a path inside the content folder");
        return std::nullopt;
    }
    const std::string base = reader.contentDirectory() + "/" + path;
    std::error_code ec;
    // The path as written comes first, so "sounds/click.wav" needs no extension added.
    if (std::filesystem::is_regular_file(base, ec)) return ContentFile{path, base};
    std::string tried;
    for (std::string_view extension : extensions) {
        const std::string candidate = base + std::string(extension);
        if (std::filesystem::is_regular_file(candidate, ec)) return ContentFile{path, candidate};
        tried += (tried.empty() ? "" : ", ") + candidate;
    }
    reader.Error("no file for \"" + path + "\" (looked for " + (tried.empty() ? base : base + ", " + tried) +
                 ")");
    return std::nullopt;
}

} // namespace engine
