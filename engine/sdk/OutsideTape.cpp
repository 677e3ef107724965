/*
 * Keeps one frame of ad events, ready answers and the shown ad, behind a single mutex. While
 * recording, Raise, Ask and NoteShown fill the frame and TakeFrame empties it. While replaying,
 * Feed loads a frame, PostFrameEvents passes its events to the worker, and Ask and ReplayedShown
 * answer from it. Each mode change starts from a blank state.
 */
#include "engine/sdk/OutsideTape.h"

#include "engine/sdk/SdkWorker.h"

#include <deque>
#include <mutex>

namespace engine::sdk {

namespace {

struct TapeState {
    OutsideTape::Mode mode = OutsideTape::Mode::Off;
    OutsideTape::Frame frame;
    // One queue per unit kind, indexed by the enum's value, so questions about different kinds may
    // interleave differently in a replay.
    std::deque<bool> answers[AdHappening::UnitCount];
    bool latest[AdHappening::UnitCount] = {};
};

std::mutex tapeMutex;
TapeState state;

FullscreenAdEvents& Fullscreen(AdHappening::Unit unit) {
    return unit == AdHappening::Unit::Rewarded ? AdMediation::Rewarded() : AdMediation::Interstitial();
}

// Call without holding `tapeMutex`: listeners run on this thread, and one that calls Ask would
// lock the same non-recursive mutex again.
void RaiseOnSdk(const AdHappening& h) {
    using What = AdHappening::What;
    using Unit = AdHappening::Unit;
    if (h.unit == Unit::Sdk) {
        AdMediation::Initialized().Raise(SdkConfiguration{h.consent});
        return;
    }
    if (h.unit == Unit::Banner) {
        if (h.what == What::Loaded) AdMediation::Banner().loaded.Raise(h.adUnitId);
        if (h.what == What::LoadFailed) AdMediation::Banner().loadFailed.Raise(h.adUnitId, h.errorCode);
        return;
    }
    FullscreenAdEvents& events = Fullscreen(h.unit);
    switch (h.what) {
    case What::Loaded:
        return events.loaded.Raise(h.adUnitId);
    case What::LoadFailed:
        return events.loadFailed.Raise(h.adUnitId, h.errorCode);
    case What::DisplayFailed:
        return events.displayFailed.Raise(h.adUnitId, h.errorCode);
    case What::Displayed:
        return events.displayed.Raise(h.adUnitId);
    case What::Hidden:
        return events.hidden.Raise(h.adUnitId);
    case What::Reward:
        return events.rewardReceived.Raise(h.adUnitId, h.reward);
    // Initialization is raised through the Sdk unit above, so for a full-screen unit there is
    // nothing to raise.
    case What::Initialized:
        return;
    }
}

} // namespace

void OutsideTape::Record() {
    std::lock_guard lock(tapeMutex);
    state = TapeState{};
    state.mode = Mode::Recording;
}

void OutsideTape::Replay() {
    std::lock_guard lock(tapeMutex);
    state = TapeState{};
    state.mode = Mode::Replaying;
}

void OutsideTape::Stop() {
    std::lock_guard lock(tapeMutex);
    state = TapeState{};
}

OutsideTape::Mode OutsideTape::mode() {
    std::lock_guard lock(tapeMutex);
    return state.mode;
}

OutsideTape::Frame OutsideTape::TakeFrame() {
    std::lock_guard lock(tapeMutex);
    Frame out;
    // Leaves an empty frame behind, so the next recorded frame starts fresh while the mode stays
    // as it is.
    std::swap(out, state.frame);
    return out;
}

void OutsideTape::Feed(Frame frame) {
    std::lock_guard lock(tapeMutex);
    // Unasked answers of the previous frame are dropped so they cannot shift this frame's order;
    // `latest` is kept across frames.
    for (auto& answers : state.answers)
        answers.clear();
    for (const Answer& a : frame.answers)
        state.answers[static_cast<std::size_t>(a.unit)].push_back(a.ready);
    frame.answers.clear();
    state.frame = std::move(frame);
}

bool OutsideTape::Ask(AdHappening::Unit unit, bool live) {
    std::lock_guard lock(tapeMutex);
    if (state.mode == Mode::Recording) state.frame.answers.push_back({unit, live});
    if (state.mode != Mode::Replaying) return live;
    const auto kind = static_cast<std::size_t>(unit);
    // If a frame holds true, false for a kind, the first question gets true, the second false, and
    // further ones false until a later frame brings a new answer. Before any answer of that kind,
    // the result is false.
    if (!state.answers[kind].empty()) {
        state.latest[kind] = state.answers[kind].front();
        state.answers[kind].pop_front();
    }
    return state.latest[kind];
}

void OutsideTape::Raise(const AdHappening& happening) {
    {
        std::lock_guard lock(tapeMutex);
        if (state.mode == Mode::Recording) state.frame.events.push_back(happening);
    }
    // Outside the lock, and in every mode: recording only adds a copy to the frame.
    RaiseOnSdk(happening);
}

void OutsideTape::NoteShown(const std::optional<ShownAd>& shown) {
    std::lock_guard lock(tapeMutex);
    if (state.mode == Mode::Recording) state.frame.shown = shown;
}

std::optional<ShownAd> OutsideTape::ReplayedShown() {
    std::lock_guard lock(tapeMutex);
    return state.frame.shown;
}

void OutsideTape::PostFrameEvents() {
    std::vector<AdHappening> events;
    {
        std::lock_guard lock(tapeMutex);
        if (state.mode != Mode::Replaying) return;
        // Taking the events out means a second call before the next Feed posts nothing; the
        // frame's shown ad stays readable.
        events.swap(state.frame.events);
    }
    for (AdHappening& h : events)
        SdkWorker::Post([h = std::move(h)] { RaiseOnSdk(h); });
}

} // namespace engine::sdk
