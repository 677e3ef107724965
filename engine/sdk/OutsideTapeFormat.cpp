/*
 * Turns one frame into bytes and back: events, then ready answers, then the optional shown ad. The
 * stream carries no field tags, so Write and Read must keep the same order and the same
 * conditions. Reading checks enum values, id lengths and integer ranges before a frame is
 * returned.
 */
#include "engine/sdk/OutsideTape.h"

#include "engine/core/ByteStream.h"

// The tape's bytes apart from the tape itself, so that a reader of recordings needs no SDK.

namespace engine::sdk {

namespace {

/// Bounds on what damaged data can make the reader allocate.
constexpr std::uint64_t MostPerFrame = 1u << 12;
constexpr std::uint64_t LongestId = 1u << 10;

// `last` must be the enum's highest value, with no gaps below it. What::Reward is 6, so a byte of
// 7 throws; an enumerator added after it needs the callers' bound moved as well.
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

void OutsideTape::Write(ByteWriter& out, const Frame& frame) {
    out.Varint(frame.events.size());
    for (const AdHappening& h : frame.events) {
        out.U8(static_cast<std::uint8_t>(h.what));
        out.U8(static_cast<std::uint8_t>(h.unit));
        out.Text(h.adUnitId);
        out.SignedVarint(h.errorCode);
        out.U8(static_cast<std::uint8_t>(h.consent));
        // Reward fields exist for this kind only. Read makes the same choice from `what`, which is
        // why that byte goes first.
        if (h.what == AdHappening::What::Reward) {
            out.Text(h.reward.label);
            out.SignedVarint(h.reward.amount);
        }
    }
    out.Varint(frame.answers.size());
    // Unit and answer share a byte, with readiness in the lowest bit: Rewarded (3) and ready gives
    // 3 * 2 + 1 = 7, Interstitial (2) and not ready gives 4.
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
        // Checked at 64 bits, since narrowing first would turn an oversized value into some other
        // valid-looking code.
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
        // With four units the highest valid byte is 7. A byte of 8 would decode to unit 4, past
        // the end of the per-kind arrays that Feed indexes.
        if (bits >= 2 * AdHappening::UnitCount) throw ByteStreamError("an ad answer of unknown kind");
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
