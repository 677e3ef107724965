#pragma once

namespace floatfall {

/// The progress line of an autoplayed run on stderr, rewritten in place; silent when stderr is not
/// a terminal (pipes, files, tests), so that captured output holds only the match lines.
class RunProgress {
public:
    RunProgress();
    /// Shows the match being played and its game time so far (at most a few times per second).
    void Show(int match, int matches, double gameSeconds);
    /// Wipes the line, so that a match line can be printed in its place.
    void Clear();

private:
    bool terminal_;
    bool shown_ = false;
    double lastShown_ = -1.0; // wall seconds
};

} // namespace floatfall
