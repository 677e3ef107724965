#include "engine/content/JsonFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>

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
// `inString`: the problem lies inside a string, so the token is the string around `last`.
std::size_t TokenStart(const std::string& text, std::size_t last, bool inString) {
    auto isWordChar = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '+' || c == '-';
    };
    if (inString || (last < text.size() && text[last] == '"')) {
        // No quote inside a string goes unescaped, so the nearest one before is where it opens.
        for (std::size_t i = std::min(last, text.size()); i-- > 0;) {
            if (text[i] != '"') continue;
            std::size_t backslashes = 0;
            while (backslashes < i && text[i - 1 - backslashes] == '\\')
                ++backslashes;
            if (backslashes % 2 == 0) return i;
        }
        return last;
    }
    if (last >= text.size()) return last;
    // A literal or number is refused at the first character that cannot continue it ("tru}"): the
    // token is the word before that character.
    std::size_t start = last;
    if (start > 0 && !isWordChar(text[start]) && isWordChar(text[start - 1])) --start;
    while (start > 0 && isWordChar(text[start]) && isWordChar(text[start - 1]))
        --start;
    return start;
}

// The library quotes the whole token it stopped in, which for a string left open is the rest of the
// file: a message keeps the token's first characters.
constexpr std::size_t MaxQuoted = 40;
// What may follow the quoted token ("'; expected '[', '{', or a literal").
constexpr std::size_t MaxAfterQuote = 64;

std::string ShortenQuotedToken(std::string text) {
    std::size_t from = std::string::npos;
    for (const std::string_view marker : {"last read: '", "parsing '"})
        if (const std::size_t at = text.find(marker); at != std::string::npos) {
            from = at + marker.size();
            break;
        }
    if (from == std::string::npos || text.size() - from <= MaxQuoted + MaxAfterQuote) return text;
    const std::size_t tail = text.size() - MaxAfterQuote;
    std::size_t close = text.find("'; expected ", tail);
    if (close == std::string::npos) close = text.back() == '\'' ? text.size() - 1 : text.size();
    std::size_t cut = from + MaxQuoted;
    // Never inside a character of several bytes.
    while (cut > from && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.replace(cut, close - cut, "...");
}

// The library's message without its "[json.exception...] " tag and "parse error at line L, column C: ".
std::string ParseProblem(const std::string& what) {
    std::string text = what;
    if (const std::size_t tag = text.find("] ");
        !text.empty() && text.front() == '[' && tag != std::string::npos)
        text.erase(0, tag + 2);
    if (text.starts_with("parse error"))
        if (const std::size_t colon = text.find(": "); colon != std::string::npos) text.erase(0, colon + 2);
    return ShortenQuotedToken(std::move(text));
}

// Builds the document from the parser's events, one step each, so that checking is linear in the
// file: a key seen twice in one object is found by a lookup in the object, and a document nested
// deeper than MaxNesting is refused before anything recursive (printing, copying, destroying,
// building objects) can meet it. Every problem is named by its JSON path.
class ContentSax {
public:
    using json = nlohmann::json;

    ContentSax(json& root, std::vector<LoadProblem>& duplicates, const std::string& label)
        : root_(root), duplicates_(duplicates), label_(label) {}

    bool null() { return Add(nullptr); }
    bool boolean(bool v) { return Add(v); }
    bool number_integer(json::number_integer_t v) { return Add(v); }
    bool number_unsigned(json::number_unsigned_t v) { return Add(v); }
    bool number_float(json::number_float_t v, const json::string_t&) { return Add(v); }
    bool string(json::string_t& v) { return Add(std::move(v)); }
    bool binary(json::binary_t& v) { return Add(json::binary(std::move(v))); }
    bool start_object(std::size_t) { return Open(json::object()); }
    bool start_array(std::size_t) { return Open(json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(json::string_t& k) {
        Frame& top = frames_.back();
        if (top.value->contains(k)) {
            if (duplicateCount_ < MaxReported)
                duplicates_.push_back({label_, Path(frames_.size() - 1), "duplicate key \"" + k + "\""});
            ++duplicateCount_;
        }
        top.key = std::move(k);
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        failedAt_ = position;
        failedInString_ = std::string_view(e.what()).find("invalid string") != std::string_view::npos;
        // 406: a number too large for a double, such as 1e400.
        failure_ = {label_,
                    {},
                    e.id == 406
                        ? "number out of range at " + Path(frames_.size()) + ": " + ParseProblem(e.what())
                        : "malformed JSON: " + ParseProblem(e.what())};
        return false;
    }

    /// Why parsing stopped.
    const LoadProblem& failure() const { return failure_; }
    /// The byte offset of a parse error; nothing for a document refused for its nesting.
    std::optional<std::size_t> failedAt() const { return failedAt_; }
    /// Whether the parse error lies inside a string.
    bool failedInString() const { return failedInString_; }
    std::size_t unreportedDuplicates() const {
        return duplicateCount_ > MaxReported ? duplicateCount_ - MaxReported : 0;
    }

private:
    // Beyond this many, duplicates are counted: one line each would make the report quadratic.
    static constexpr std::size_t MaxReported = 20;

    struct Frame {
        json* value;
        std::string key;       // objects: the key whose value comes next
        std::size_t index = 0; // arrays: how many elements are complete
    };

    json* Place(json&& value) {
        if (frames_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Frame& top = frames_.back();
        if (top.value->is_array()) {
            top.value->push_back(std::move(value));
            return &top.value->back();
        }
        json& slot = (*top.value)[top.key];
        slot = std::move(value);
        return &slot;
    }

    bool Add(json&& value) {
        Place(std::move(value));
        if (!frames_.empty()) ++frames_.back().index;
        return true;
    }

    bool Open(json&& container) {
        if (frames_.size() >= JsonFile::MaxNesting) {
            failure_ = {label_, Path(frames_.size()),
                        "nested more than " + std::to_string(JsonFile::MaxNesting) + " levels deep"};
            return false;
        }
        json* placed = Place(std::move(container));
        frames_.push_back({placed, {}, 0});
        return true;
    }

    bool Close() {
        frames_.pop_back();
        if (!frames_.empty()) ++frames_.back().index;
        return true;
    }

    // JSON path of the value in progress inside the first `depth` open containers.
    std::string Path(std::size_t depth) const {
        std::string path;
        for (std::size_t i = 0; i < depth; ++i)
            path += "/" + (frames_[i].value->is_object() ? frames_[i].key : std::to_string(frames_[i].index));
        return path.empty() ? "/" : path;
    }

    json& root_;
    std::vector<LoadProblem>& duplicates_;
    const std::string& label_;
    std::vector<Frame> frames_;
    std::size_t duplicateCount_ = 0;
    LoadProblem failure_;
    std::optional<std::size_t> failedAt_;
    bool failedInString_ = false;
};

} // namespace

LoadResult<nlohmann::json> JsonFile::Parse(const std::string& text, const std::string& label) {
    LoadResult<nlohmann::json> file;
    ContentSax sax(file.value, file.problems, label);
    if (!nlohmann::json::sax_parse(text, &sax)) {
        LoadProblem failure = sax.failure();
        if (const auto byte = sax.failedAt()) {
            const auto [line, column] =
                LineAndColumn(text, TokenStart(text, *byte == 0 ? 0 : *byte - 1, sax.failedInString()));
            failure.line = static_cast<int>(line);
            failure.column = static_cast<int>(column);
        }
        file.problems = {std::move(failure)};
        file.value = nullptr;
        return file;
    }
    if (const std::size_t more = sax.unreportedDuplicates())
        file.problems.push_back({label, {}, std::to_string(more) + " more duplicate keys"});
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
