#include "engine/content/JsonFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace engine {

namespace {

// Line and column (both from 1) of the byte at `offset`, as editors count them.
std::pair<std::size_t, std::size_t> LineAndColumn(const std::string& text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

// The library reports the position after the offending token; editors want its first character.
std::size_t TokenStart(const std::string& text, std::size_t last) {
    if (last >= text.size()) return last;
    auto isWordChar = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '+' || c == '-';
    };
    if (text[last] == '"') {
        for (std::size_t i = last; i-- > 0;) {
            std::size_t backslashes = 0;
            while (backslashes < i && text[i - 1 - backslashes] == '\\')
                ++backslashes;
            if (text[i] == '"' && backslashes % 2 == 0) return i;
        }
        return last;
    }
    std::size_t start = last;
    while (start > 0 && isWordChar(text[start]) && isWordChar(text[start - 1]))
        --start;
    return start;
}

// The library's message after its "[json.exception...] parse error at line L, column C: " prefix.
std::string ParseProblem(const std::string& what) {
    const std::size_t colon = what.find(": ");
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

// Tracks where the parser is, so that a key seen twice in one object can be named by its JSON path.
class DuplicateKeyCheck {
public:
    explicit DuplicateKeyCheck(std::vector<LoadProblem>& duplicates, const std::string& label)
        : duplicates_(duplicates), label_(label) {}

    bool operator()(int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        switch (event) {
        case Event::object_start:
        case Event::array_start:
            frames_.emplace_back();
            frames_.back().object = event == Event::object_start;
            break;
        case Event::key: {
            Frame& top = frames_.back();
            top.key = parsed.get<std::string>();
            if (!top.keys.insert(top.key).second)
                duplicates_.push_back({label_, Path(), "duplicate key \"" + top.key + "\""});
            break;
        }
        case Event::object_end:
        case Event::array_end:
            frames_.pop_back();
            CountElement();
            break;
        case Event::value:
            CountElement();
            break;
        }
        return true;
    }

private:
    struct Frame {
        bool object;
        std::set<std::string> keys;
        std::string key;
        std::size_t index = 0;
    };

    void CountElement() {
        if (!frames_.empty() && !frames_.back().object) ++frames_.back().index;
    }

    // Path of the object that holds the current key: every enclosing step but the last key.
    std::string Path() const {
        std::string path;
        for (std::size_t i = 0; i + 1 < frames_.size(); ++i)
            path += "/" + (frames_[i].object ? frames_[i].key : std::to_string(frames_[i].index));
        return path.empty() ? "/" : path;
    }

    std::vector<LoadProblem>& duplicates_;
    const std::string& label_;
    std::vector<Frame> frames_;
};

} // namespace

LoadResult<nlohmann::json> JsonFile::Parse(const std::string& text, const std::string& label) {
    LoadResult<nlohmann::json> file;
    try {
        file.value = nlohmann::json::parse(text, DuplicateKeyCheck(file.problems, label));
    } catch (const nlohmann::json::parse_error& e) {
        const auto [line, column] = LineAndColumn(text, TokenStart(text, e.byte == 0 ? 0 : e.byte - 1));
        LoadProblem malformed{label, {}, "malformed JSON: " + ParseProblem(e.what())};
        malformed.line = static_cast<int>(line);
        malformed.column = static_cast<int>(column);
        file.problems = {std::move(malformed)};
        file.value = nullptr;
    }
    return file;
}

LoadResult<nlohmann::json> JsonFile::Read(const std::string& path, const std::string& label) {
    LoadResult<nlohmann::json> file;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        file.missing = true;
        file.problems.push_back({label, {}, "file not found"});
        return file;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > MaxBytes) {
        file.problems.push_back(
            {label,
             {},
             ec ? "cannot be read: " + ec.message()
                : "is " + std::to_string(size) + " bytes, more than a content file may hold"});
        return file;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
        file.problems.push_back({label, {}, "cannot be read"});
        return file;
    }
    return Parse(text.str(), label);
}

} // namespace engine
