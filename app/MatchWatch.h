#pragma once

#include "framework/events/EventDispatcher.h"

namespace floatfall {

/// What the event hub tells about the match being played: its start, its end and the coins that
/// moved, from the moment the watch is made.
class MatchWatch {
public:
    MatchWatch();
    ~MatchWatch();
    MatchWatch(const MatchWatch&) = delete;
    MatchWatch& operator=(const MatchWatch&) = delete;

    bool started() const { return started_; }
    bool decided() const { return decided_; }
    bool won() const { return won_; }
    int earned() const { return earned_; }
    int spent() const { return spent_; }

private:
    void OnStart() { started_ = true; }
    void OnWin() { Decide(true); }
    void OnLose() { Decide(false); }
    void Decide(bool won);
    void OnCoinChanged(const tarvix::common::EventPayload& payload);

    int balance_;
    bool started_ = false;
    bool decided_ = false;
    bool won_ = false;
    int earned_ = 0;
    int spent_ = 0;
};

} // namespace floatfall
