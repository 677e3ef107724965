#pragma once

#include "engine/core/ReplayFile.h"
#include "engine/core/TapedClock.h"
#include "engine/core/Time.h"
#include "engine/input/InputEvent.h"
#include "engine/prefs/PreferenceValue.h"
#include "engine/sdk/OutsideTape.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace floatfall {

/// Where a recorded match began: everything it depends on besides its frames.
struct ReplayStart {
    std::uint32_t seed = 0;
    /// The game generator's whole state, in the standard library's text form.
    std::string random;
    engine::Time::Snapshot time;
    /// Input's state between frames (Input::SaveState).
    std::string input;
    int screenWidth = 540;
    int screenHeight = 960;
    float screenDpi = 0.f;
    /// The preference store as it stood.
    std::vector<std::pair<std::string, engine::PreferenceValue>> preferences;
    /// What the game resources held in memory only: earned shields and the order of the bot names.
    bool shield = false;
    bool shieldBlade = false;
    std::vector<std::string> names;
    /// The ad SDK had started (its start is then announced to the replay before the first frame).
    bool sdkStarted = false;
    /// Each content file with its fingerprint, for naming what changed.
    std::vector<std::pair<std::string, std::uint64_t>> content;
};

/// What entered one frame from outside. Frame 0 is the building of the match scene.
struct ReplayFrame {
    float seconds = 0.f; // the frame's unscaled time step
    int screenWidth = 540;
    int screenHeight = 960;
    float screenDpi = 0.f;
    std::vector<engine::InputEvent> input;
    std::vector<engine::TapedClock::Reading> clock;
    engine::sdk::OutsideTape::Frame outside;
    /// A fingerprint of every character's position after the frame: a replay checks it each frame.
    std::uint32_t positions = 0;
};

/// A whole recorded match: the readable header, the start and the frames.
struct Replay {
    engine::ReplayFile file; // header lines (the body is built from the rest)
    ReplayStart start;
    std::vector<ReplayFrame> frames;

    /// The header keys a replay carries.
    /// Where the recorder and the player stand in the frame: after the window's poll (-10000), which
    /// sets the screen size, and before the input step (-1000).
    static constexpr int FrameOrder = -5000;
    static constexpr const char* BuildKey = "build";
    static constexpr const char* ContentKey = "content";
    static constexpr const char* LineKey = "match";

    std::string Encode() const;
    /// The file of `header`, `start` and frames already written one after another by WriteFrame
    /// (the recorder streams them as the match goes).
    static std::string Encode(const engine::ReplayFile& header, const ReplayStart& start,
                              std::uint64_t frameCount, const std::string& frameBytes);

    struct Loaded {
        enum class Status { Ok, Damaged, DoesNotFit };
        Status status = Status::Ok;
        std::string error; // one line
    };
    /// Reads a replay; never throws. `DoesNotFit` for another format version.
    static Loaded Decode(std::string_view bytes, Replay& out);
};

/// Adds what `frame` holds to `out`, against the frame before it (unchanged values take no room).
void WriteFrame(engine::ByteWriter& out, const ReplayFrame& frame, const ReplayFrame& previous);

} // namespace floatfall
