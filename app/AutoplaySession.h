#pragma once

#include "app/MatchReport.h"
#include "app/RunOptions.h"

#include <functional>
#include <memory>

namespace floatfall {

class Autopilot;

/// A headless run in which the autopilot plays rounds one after the other: from the home screen
/// into a freshly loaded match scene, and through the result screen and its popups back home
/// (straight from match to match while the content has no home scene). While it lives it owns the
/// engine's frame loop: a fixed frame time, the scripted input, and a wall clock that moves with
/// the frames.
class AutoplaySession {
public:
    explicit AutoplaySession(const RunOptions& options);
    ~AutoplaySession();
    AutoplaySession(const AutoplaySession&) = delete;
    AutoplaySession& operator=(const AutoplaySession&) = delete;

    /// Loads the home scene (or the first match); false (logged) when the content has no match scene.
    bool Begin();
    /// Plays one round: from the home screen to the match, the match until it is decided, and the
    /// screens after it until the home screen is back (without one, the second after the end);
    /// false (logged) when a part of it does not end.
    bool PlayMatch(int number, MatchReport& report);
    /// Without a home scene, loads the match scene again for the next match; with one, the round
    /// has already led there.
    void LoadNextMatch();
    /// Error lines logged since the session began.
    int errors() const;
    /// The window was closed: the run stops.
    bool quit() const;

    /// Called after every frame of a match with the frame's wall time, and whether the match was
    /// being played in it (the waiting room and the time after the end are not).
    std::function<void(double frameSeconds, bool playing)> onFrame;
    /// Called while a match runs, with its game time so far.
    std::function<void(int number, double gameSeconds)> onProgress;

private:
    struct State;
    void Tick(bool playing);
    /// Frames with the autopilot until the scene `buildIndex` is the active one; false (logged,
    /// naming what is shown) when it is not reached in time.
    bool ReachScene(int buildIndex, Autopilot& pilot, int number, const char* what);
    RunOptions options_;
    bool throughHome_ = false;
    double lastFrameSeconds_ = 0.0; // wall time of the latest frame
    std::unique_ptr<State> state_;
};

} // namespace floatfall
