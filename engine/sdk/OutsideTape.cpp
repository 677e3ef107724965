#include "engine/sdk/OutsideTape.h"

#include "engine/core/ByteStream.h"
#include "engine/sdk/SdkWorker.h"

#include <deque>
#include <mutex>

namespace engine::sdk {

namespace {

constexpr std::size_t UnitCount = 4;

struct TapeState {
    OutsideTape::Mode mode = OutsideTape::Mode::Off;
    OutsideTape::Frame frame;
    std::deque<bool> answers[UnitCount];
    bool latest[UnitCount] = {};
};

std::mutex mutex;
TapeState state;

constexpr std::uint64_t MostPerFrame = 1u << 12;
constexpr std::uint64_t LongestId = 1u << 10;

FullscreenAdEvents& Fullscreen(AdHappening::Unit unit) {
    return unit == AdHappening::Unit::Rewarded ? AdMediation::Rewarded() : AdMediation::Interstitial();
}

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
    case What::Initialized:
        return;
    }
}

template <class E> E ReadEnum(ByteReader& in, E last, const char* what) {
    const std::uint8_t v = in.U8();
    if (v > static_cast<std::uint8_t>(last)) throw ByteStreamError(std::string("an unknown ") + what);
    return static_cast<E>(v);
}

std::string ReadId(ByteReader& in) {
    std::string id = in.Text();
    if (id.size() > LongestId) throw ByteStreamError("an ad unit id past its limit");
    return id;
}

} // namespace

void OutsideTape::Record() {
    std::lock_guard lock(mutex);
    state = TapeState{};
    state.mode = Mode::Recording;
}

void OutsideTape::Replay() {
    std::lock_guard lock(mutex);
    state = TapeState{};
    state.mode = Mode::Replaying;
}

void OutsideTape::Stop() {
    std::lock_guard lock(mutex);
    state = TapeState{};
}

OutsideTape::Mode OutsideTape::mode() {
    std::lock_guard lock(mutex);
    return state.mode;
}

OutsideTape::Frame OutsideTape::TakeFrame() {
    std::lock_guard lock(mutex);
    Frame out;
    std::swap(out, state.frame);
    return out;
}

void OutsideTape::Feed(Frame frame) {
    std::lock_guard lock(mutex);
    for (auto& answers : state.answers)
        answers.clear();
    for (const Answer& a : frame.answers)
        state.answers[static_cast<std::size_t>(a.unit)].push_back(a.ready);
    frame.answers.clear();
    state.frame = std::move(frame);
}

bool OutsideTape::Ask(AdHappening::Unit unit, bool live) {
    std::lock_guard lock(mutex);
    if (state.mode == Mode::Recording) state.frame.answers.push_back({unit, live});
    if (state.mode != Mode::Replaying) return live;
    const auto kind = static_cast<std::size_t>(unit);
    if (!state.answers[kind].empty()) {
        state.latest[kind] = state.answers[kind].front();
        state.answers[kind].pop_front();
    }
    return state.latest[kind];
}

void OutsideTape::Raise(const AdHappening& happening) {
    {
        std::lock_guard lock(mutex);
        if (state.mode == Mode::Recording) state.frame.events.push_back(happening);
    }
    RaiseOnSdk(happening);
}

void OutsideTape::NoteShown(const std::optional<ShownAd>& shown) {
    std::lock_guard lock(mutex);
    if (state.mode == Mode::Recording) state.frame.shown = shown;
}

std::optional<ShownAd> OutsideTape::ReplayedShown() {
    std::lock_guard lock(mutex);
    return state.frame.shown;
}

void OutsideTape::PostFrameEvents() {
    std::vector<AdHappening> events;
    {
        std::lock_guard lock(mutex);
        if (state.mode != Mode::Replaying) return;
        events.swap(state.frame.events);
    }
    for (AdHappening& h : events)
        SdkWorker::Post([h = std::move(h)] { RaiseOnSdk(h); });
}

void OutsideTape::Write(ByteWriter& out, const Frame& frame) {
    out.Varint(frame.events.size());
    for (const AdHappening& h : frame.events) {
        out.U8(static_cast<std::uint8_t>(h.what));
        out.U8(static_cast<std::uint8_t>(h.unit));
        out.Text(h.adUnitId);
        out.SignedVarint(h.errorCode);
        out.U8(static_cast<std::uint8_t>(h.consent));
        if (h.what == AdHappening::What::Reward) {
            out.Text(h.reward.label);
            out.SignedVarint(h.reward.amount);
        }
    }
    out.Varint(frame.answers.size());
    for (const Answer& a : frame.answers)
        out.U8(static_cast<std::uint8_t>(static_cast<std::uint8_t>(a.unit) << 1 | (a.ready ? 1 : 0)));
    out.Bool(frame.shown.has_value());
    if (frame.shown) {
        out.Bool(frame.shown->rewarded);
        out.Text(frame.shown->adUnitId);
        out.F64(frame.shown->durationSeconds);
        out.F64(frame.shown->remainingSeconds);
    }
}

OutsideTape::Frame OutsideTape::Read(ByteReader& in) {
    Frame frame;
    frame.events.resize(in.Count(MostPerFrame));
    for (AdHappening& h : frame.events) {
        h.what = ReadEnum(in, AdHappening::What::Reward, "ad event");
        h.unit = ReadEnum(in, AdHappening::Unit::Rewarded, "ad unit");
        h.adUnitId = ReadId(in);
        const std::int64_t code = in.SignedVarint();
        if (code < INT32_MIN || code > INT32_MAX) throw ByteStreamError("an ad error code out of range");
        h.errorCode = static_cast<int>(code);
        h.consent = ReadEnum(in, ConsentDialogState::DoesNotApply, "consent state");
        if (h.what == AdHappening::What::Reward) {
            h.reward.label = ReadId(in);
            const std::int64_t amount = in.SignedVarint();
            if (amount < INT32_MIN || amount > INT32_MAX) throw ByteStreamError("a reward out of range");
            h.reward.amount = static_cast<int>(amount);
        }
    }
    frame.answers.resize(in.Count(MostPerFrame));
    for (Answer& a : frame.answers) {
        const std::uint8_t bits = in.U8();
        if (bits >= 2 * UnitCount) throw ByteStreamError("an ad answer of unknown kind");
        a.unit = static_cast<AdHappening::Unit>(bits >> 1);
        a.ready = (bits & 1) != 0;
    }
    if (in.Bool()) {
        ShownAd shown;
        shown.rewarded = in.Bool();
        shown.adUnitId = ReadId(in);
        shown.durationSeconds = in.F64();
        shown.remainingSeconds = in.F64();
        frame.shown = shown;
    }
    return frame;
}

} // namespace engine::sdk
