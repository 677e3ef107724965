#pragma once

#include "app/MatchReport.h"
#include "app/RunOptions.h"

#include <functional>
#include <memory>

namespace floatfall {

/// A headless run in which the autopilot plays matches one after the other, each in a freshly
/// loaded match scene. While it lives it owns the engine's frame loop: a fixed frame time, the
/// scripted input, and a wall clock that moves with the frames.
class AutoplaySession {
public:
    explicit AutoplaySession(const RunOptions& options);
    ~AutoplaySession();
    AutoplaySession(const AutoplaySession&) = delete;
    AutoplaySession& operator=(const AutoplaySession&) = delete;

    /// Loads the first match; false (logged) when the content has no match scene.
    bool Begin();
    /// Plays the loaded match until it is decided, then the second after it; false (logged) when
    /// it does not end.
    bool PlayMatch(int number, MatchReport& report);
    /// Loads the match scene again for the next match.
    void LoadNextMatch();
    /// Error lines logged since the session began.
    int errors() const;

    /// Called after every frame of a match with the frame's wall time, and whether the match was
    /// being played in it (the waiting room and the time after the end are not).
    std::function<void(double frameSeconds, bool playing)> onFrame;
    /// Called while a match runs, with its game time so far.
    std::function<void(int number, double gameSeconds)> onProgress;

private:
    struct State;
    void Tick(bool playing);
    RunOptions options_;
    std::unique_ptr<State> state_;
};

} // namespace floatfall
