/*
 * Turns a replay into compact bytes and back. The body holds the starting state, the frame count
 * and then the frames, each storing only what changed since the frame before or is not empty. The
 * body carries no field names, so a writer and its reader must go through the same fields in the
 * same order. Broken data surfaces as a ByteStreamError, which Decode turns into a Damaged status.
 */
#include "app/Replay.h"

#include "engine/core/ByteStream.h"
#include "engine/input/InputTape.h"

#include <variant>

namespace floatfall {

namespace {

/// Bounds on what a damaged file can make the reader allocate.
constexpr std::uint64_t MostFrames = 1u << 26;
// Applies to each list on its own: preferences, names, content hashes and a frame's clock
// readings.
constexpr std::uint64_t MostEntries = 1u << 16;

// One bit for each optional part, combined in the byte that opens a frame: a new step with input
// is 1 + 4 = 5. The values are part of the format, and a further bit would also need the limit in
// ReadFrame raised.
enum FrameField : std::uint8_t { NewStep = 1, NewScreen = 2, HasInput = 4, HasClock = 8, HasOutside = 16 };

bool OutsideEmpty(const engine::sdk::OutsideTape::Frame& f) {
    return f.events.empty() && f.answers.empty() && !f.shown;
}

void WriteStart(engine::ByteWriter& out, const ReplayStart& s) {
    out.Varint(s.seed);
    out.Text(s.random);
    out.F64(s.time.time);
    out.F64(s.time.unscaledTime);
    out.F64(s.time.fixedTime);
    out.F64(s.time.accumulator);
    out.F32(s.time.timeScale);
    out.F32(s.time.fixedDeltaTime);
    out.SignedVarint(s.time.frameCount);
    out.Text(s.input);
    out.SignedVarint(s.screenWidth);
    out.SignedVarint(s.screenHeight);
    out.F32(s.screenDpi);
    out.Varint(s.preferences.size());
    for (const auto& [key, value] : s.preferences) {
        out.Text(key);
        // The variant's index serves as the kind tag. ReadStart takes 0 as an integer, 1 as a
        // float and 2 as text, so reordering the variant's alternatives would change what stored
        // replays mean.
        out.U8(static_cast<std::uint8_t>(value.index()));
        if (const auto* i = std::get_if<std::int32_t>(&value)) out.SignedVarint(*i);
        if (const auto* f = std::get_if<float>(&value)) out.F32(*f);
        if (const auto* t = std::get_if<std::string>(&value)) out.Text(*t);
    }
    out.Bool(s.shield);
    out.Bool(s.shieldBlade);
    out.Varint(s.names.size());
    for (const std::string& n : s.names)
        out.Text(n);
    out.Bool(s.sdkStarted);
    out.Varint(s.content.size());
    for (const auto& [path, hash] : s.content) {
        out.Text(path);
        out.Varint(hash);
    }
}

int ReadInt(engine::ByteReader& in) {
    const std::int64_t v = in.SignedVarint();
    // The stream holds 64-bit numbers; one such as 2147483648 is refused here instead of being cut
    // to a wrong int.
    if (v < INT32_MIN || v > INT32_MAX) throw engine::ByteStreamError("a number out of range");
    return static_cast<int>(v);
}

ReplayStart ReadStart(engine::ByteReader& in) {
    ReplayStart s;
    s.seed = static_cast<std::uint32_t>(in.Count(UINT32_MAX));
    s.random = in.Text();
    s.time.time = in.F64();
    s.time.unscaledTime = in.F64();
    s.time.fixedTime = in.F64();
    s.time.accumulator = in.F64();
    s.time.timeScale = in.F32();
    s.time.fixedDeltaTime = in.F32();
    s.time.frameCount = in.SignedVarint();
    s.input = in.Text();
    s.screenWidth = ReadInt(in);
    s.screenHeight = ReadInt(in);
    s.screenDpi = in.F32();
    // The count is read against its bound before the resize, so a damaged count cannot demand a
    // huge list.
    s.preferences.resize(in.Count(MostEntries));
    for (auto& [key, value] : s.preferences) {
        key = in.Text();
        switch (in.U8()) {
        case 0:
            value = static_cast<std::int32_t>(ReadInt(in));
            break;
        case 1:
            value = in.F32();
            break;
        case 2:
            value = in.Text();
            break;
        default:
            // The length of an unknown kind is unknown too, so there is no way to skip it and read
            // on.
            throw engine::ByteStreamError("a stored value of unknown kind");
        }
    }
    s.shield = in.Bool();
    s.shieldBlade = in.Bool();
    s.names.resize(in.Count(MostEntries));
    for (std::string& n : s.names)
        n = in.Text();
    s.sdkStarted = in.Bool();
    s.content.resize(in.Count(MostEntries));
    for (auto& [path, hash] : s.content) {
        path = in.Text();
        hash = in.Varint();
    }
    return s;
}

ReplayFrame ReadFrame(engine::ByteReader& in, const ReplayFrame& previous) {
    ReplayFrame f;
    const std::uint8_t fields = in.U8();
    // The five known bits reach 31 at most. A higher bit announces a part of unknown length, after
    // which nothing could be located.
    if (fields >= 32) throw engine::ByteStreamError("a frame with unknown parts");
    // An absent step repeats the previous one: for steps of 0.02, 0.02 and 0.03 the second frame
    // stores none and takes 0.02 from the first. Frames can therefore be read only in order from
    // the start.
    f.seconds = fields & NewStep ? in.F32() : previous.seconds;
    if (fields & NewScreen) {
        f.screenWidth = ReadInt(in);
        f.screenHeight = ReadInt(in);
        f.screenDpi = in.F32();
    } else {
        f.screenWidth = previous.screenWidth;
        f.screenHeight = previous.screenHeight;
        f.screenDpi = previous.screenDpi;
    }
    // Unlike step and screen, an absent input, clock or outside part means empty; it is not
    // carried over from the previous frame.
    if (fields & HasInput) f.input = engine::InputTape::Read(in);
    if (fields & HasClock) {
        f.clock.resize(in.Count(MostEntries));
        for (auto& r : f.clock)
            r = in.SignedVarint();
    }
    if (fields & HasOutside) f.outside = engine::sdk::OutsideTape::Read(in);
    f.positions = static_cast<std::uint32_t>(in.Count(UINT32_MAX));
    return f;
}

} // namespace

// Works out the field byte first, because it precedes the parts it announces. `previous` must be
// the frame written just before this one, or for the first frame a blank one with the start's
// screen; with anything else the reader would fill the gaps with wrong values.
void WriteFrame(engine::ByteWriter& out, const ReplayFrame& f, const ReplayFrame& previous) {
    std::uint8_t fields = 0;
    // Compared exactly, without a tolerance, so even a tiny change of the step is stored.
    if (f.seconds != previous.seconds) fields |= NewStep;
    // The three screen values travel together: a change in one writes all of them.
    if (f.screenWidth != previous.screenWidth || f.screenHeight != previous.screenHeight ||
        f.screenDpi != previous.screenDpi)
        fields |= NewScreen;
    if (!f.input.empty()) fields |= HasInput;
    if (!f.clock.empty()) fields |= HasClock;
    if (!OutsideEmpty(f.outside)) fields |= HasOutside;
    out.U8(fields);
    if (fields & NewStep) out.F32(f.seconds);
    if (fields & NewScreen) {
        out.SignedVarint(f.screenWidth);
        out.SignedVarint(f.screenHeight);
        out.F32(f.screenDpi);
    }
    if (fields & HasInput) engine::InputTape::Write(out, f.input);
    if (fields & HasClock) {
        out.Varint(f.clock.size());
        for (auto r : f.clock)
            out.SignedVarint(r);
    }
    if (fields & HasOutside) engine::sdk::OutsideTape::Write(out, f.outside);
    // Has no bit of its own and is written for every frame, so a frame without optional parts is
    // the field byte and this number.
    out.Varint(f.positions);
}

// Joins frames that are already encoded to a start. `frameBytes` must hold exactly `frameCount`
// frames from WriteFrame, since Decode refuses bytes left over after the last one. A body already
// in `header` is replaced.
std::string Replay::Encode(const engine::ReplayFile& header, const ReplayStart& start,
                           std::uint64_t frameCount, const std::string& frameBytes) {
    engine::ByteWriter body;
    WriteStart(body, start);
    body.Varint(frameCount);
    engine::ReplayFile out = header;
    out.body = body.Take() + frameBytes;
    return out.Encode();
}

std::string Replay::Encode() const {
    engine::ByteWriter body;
    ReplayFrame previous;
    // The first frame has no predecessor, so it is compared with a blank one that has the start's
    // screen. Decode prepares the same blank; the two must stay alike.
    previous.screenWidth = start.screenWidth;
    previous.screenHeight = start.screenHeight;
    previous.screenDpi = start.screenDpi;
    for (const ReplayFrame& f : frames) {
        WriteFrame(body, f, previous);
        previous = f;
    }
    return Encode(file, start, frames.size(), body.bytes());
}

Replay::Loaded Replay::Decode(std::string_view bytes, Replay& out) {
    out = Replay{};
    const engine::ReplayFile::Decoded container = engine::ReplayFile::Decode(bytes, out.file);
    // A container of another version is reported as not fitting, which keeps it apart from a
    // broken file.
    if (!container.ok())
        return {container.status == engine::ReplayFile::Decoded::Status::OtherVersion
                    ? Loaded::Status::DoesNotFit
                    : Loaded::Status::Damaged,
                container.error};
    try {
        engine::ByteReader in(out.file.body);
        out.start = ReadStart(in);
        const std::uint64_t count = in.Count(MostFrames);
        ReplayFrame previous;
        previous.screenWidth = out.start.screenWidth;
        previous.screenHeight = out.start.screenHeight;
        previous.screenDpi = out.start.screenDpi;
        for (std::uint64_t i = 0; i < count; ++i) {
            // Frames are appended one by one and not sized from the count, so memory grows only
            // with the frames really read.
            out.frames.push_back(ReadFrame(in, previous));
            previous = out.frames.back();
        }
        if (!in.atEnd()) throw engine::ByteStreamError("bytes follow the last frame");
        if (out.frames.empty()) throw engine::ByteStreamError("it holds no frame");
    } catch (const engine::ByteStreamError& e) {
        // Only the frames are cleared; the file and start may stay partly filled, so the caller
        // has to go by the status.
        out.frames.clear();
        return {Loaded::Status::Damaged, std::string("the replay's recording is damaged: ") + e.what()};
    }
    // The body is now held as start and frames, from which Encode builds it anew.
    out.file.body.clear();
    return {};
}

} // namespace floatfall
