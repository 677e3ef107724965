#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace floatfall {

/// Where and how the matches of a run are recorded.
struct RecorderSettings {
    /// The folder the replays go to (made when missing).
    std::string directory;
    /// Keep only this many replays in the folder, the newest (0 keeps every one).
    int keep = 0;
    /// Played in a window (the header says so).
    bool windowed = false;
    std::uint32_t seed = 0;
};

/// Records every match of the run, from the moment its scene is built to the moment it is left
/// (or the run ends): where it began, and frame by frame what entered it from outside: the time
/// step, the screen, the touches and keys, the wall clock's readings and the ad SDK's outcomes.
/// Joins the frame loop while it lives; one at a time.
class ReplayRecorder {
public:
    explicit ReplayRecorder(RecorderSettings settings);
    /// Writes the match being recorded, if any.
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    /// The number the next match's line carries (the runner counts its rounds).
    void SetMatchNumber(int number);
    /// Every replay written, in order.
    const std::vector<std::string>& written() const;

    /// What recording has cost so far, for the benchmark.
    struct Figures {
        long long frames = 0;
        double wallSeconds = 0.0; // spent in the recorder's own per-frame work
        std::uint64_t bytes = 0;  // of the replays written
        double gameSeconds = 0.0; // of unscaled time recorded
    };
    Figures figures() const;

    /// The name of the file a replay of match `number` gets, as the balance report expects it.
    static std::string FileName(const std::string& stamp, int number);

private:
    struct State;
    std::unique_ptr<State> state_;
};

/// Removes the oldest replays of `directory` until `keep` are left (names begin with the time of
/// recording, so they sort oldest first); other files stay.
void KeepNewestReplays(const std::string& directory, int keep);

} // namespace floatfall
