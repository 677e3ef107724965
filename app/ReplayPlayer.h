#pragma once

#include "app/MatchReport.h"
#include "app/Replay.h"

#include <memory>
#include <string>

namespace floatfall {

/// Plays a recorded match again in this process: the state it began from is put back, then every
/// frame is fed what entered it in the recording (time step, screen, input, clock readings, ad
/// outcomes) and checked against the recorded positions of the characters.
class ReplayPlayer {
public:
    /// Why a replay cannot start, as the command line reports it.
    struct Refusal {
        /// 2: it does not fit this build or content; 1: the file is missing, cut off or damaged.
        int exitCode = 0;
        std::string message; // one line
    };

    ReplayPlayer();
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    /// Reads `path` and checks that it fits this build and the content folder.
    Refusal Open(const std::string& path);
    /// Puts the recorded start back and builds the match scene (frame 0). After a successful Open.
    void Begin();
    /// Plays the next frame; false once every recorded frame has been played.
    bool Step();
    /// The time step of the frame Step plays next.
    float nextSeconds() const;
    /// Frames Step has still to play.
    std::size_t framesLeft() const;
    const Replay& replay() const;

    /// The first frame whose characters stood elsewhere than recorded (-1: none so far).
    long long firstDifferentFrame() const;
    /// The match as it went in the replay: the line's facts and what the characters did.
    MatchReport Report() const;
    /// The match line of the replay, comparable with the recorded header's.
    std::string Line() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

/// `--replay FILE --headless`: plays the match as fast as it goes, prints its line, and with
/// `reportJson` writes its JSON row there. 0 when it went as recorded; 1 when it did not or the file
/// is damaged; 2 when the replay does not fit this build or content.
int RunReplayHeadless(const std::string& path, const std::string& reportJson);

} // namespace floatfall
