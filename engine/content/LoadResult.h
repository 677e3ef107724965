#pragma once

#include <string>
#include <vector>

namespace engine {

/// One thing wrong with a file being loaded: which file, where in it, and what is wrong.
struct LoadProblem {
    std::string file;     // the file on disk, or the name the loader was given; empty when none was reached
    std::string jsonPath; // "/children/0/speed"; empty for the file as a whole
    std::string problem;
    int line = 0; // with `column`, where malformed JSON stops parsing; 0 elsewhere
    int column = 0;

    /// As logged: "<file>: /children/0/speed: <problem>", "<file>:3:14: <problem>", "<file>: <problem>".
    std::string Text() const;
    bool operator==(const LoadProblem&) const = default;
};

/// What every loader answers (content files, sound clips, materials, scene files, JSON files): the
/// thing loaded, or every problem found, in which case `value` means nothing.
template <class T> struct LoadResult {
    T value{};
    std::vector<LoadProblem> problems{};
    bool missing = false; // the file does not exist (the only problem then)

    bool ok() const { return problems.empty(); }
    /// The problems' texts in order.
    std::vector<std::string> Errors() const {
        std::vector<std::string> texts;
        texts.reserve(problems.size());
        for (const LoadProblem& p : problems)
            texts.push_back(p.Text());
        return texts;
    }
    /// The problems' texts, one per line.
    std::string ErrorText() const {
        std::string text;
        for (const LoadProblem& p : problems) {
            if (!text.empty()) text += '\n';
            text += p.Text();
        }
        return text;
    }
};

} // namespace engine
