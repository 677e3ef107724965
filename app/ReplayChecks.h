#pragma once

#include "app/MatchReport.h"
#include "app/MatchWatch.h"

#include <cstdint>

namespace floatfall {

/// One number for where every character of the match stands (the player and every bot it spawned),
/// from the exact bits of their positions: a replay compares it with the recorded one after every
/// frame.
std::uint32_t CharacterPositionsFingerprint();

/// The facts of the match line as the match scene itself decides them: made when the scene starts
/// to be built, looked at after every frame. A recording and its replay keep one each, so their
/// lines can be compared.
class MatchLineWatch {
public:
    MatchLineWatch();
    /// After every frame: takes the facts in the frame the match is decided.
    void Look();
    bool decided() const { return taken_; }
    /// Game seconds since the scene was built.
    double seconds() const;
    /// The facts so far, with the coins earned and spent since the watch was made.
    MatchReport Report(int number) const;

private:
    MatchWatch watch_;
    double start_;
    bool taken_ = false;
    MatchReport facts_;
};

} // namespace floatfall
