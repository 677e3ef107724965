#pragma once

#include "engine/sdk/AdMediation.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class ByteReader;
class ByteWriter;
} // namespace engine

namespace engine::sdk {

/// One event the ad-mediation SDK raised towards the game.
struct AdHappening {
    enum class What : std::uint8_t {
        Initialized,
        Loaded,
        LoadFailed,
        DisplayFailed,
        Displayed,
        Hidden,
        Reward
    };
    enum class Unit : std::uint8_t { Sdk, Banner, Interstitial, Rewarded };
    static constexpr std::uint8_t UnitCount = 4;
    What what = What::Loaded;
    Unit unit = Unit::Rewarded;
    std::string adUnitId;
    int errorCode = 0;
    ConsentDialogState consent = ConsentDialogState::Unknown;
    AdReward reward;
};

/// What the outside services told the game, frame by frame: every event the ad SDK raised, every
/// "is an advertisement ready" answer and the advertisement on screen. Recording, the stand-in
/// works as usual and its outcomes are written down; replaying, the stand-in asks for nothing and
/// decides nothing: the game hears the recorded events at the recorded frames and gets the
/// recorded answers in order, so the ads a replay sees are the ones the player saw. Needs the
/// lockstep worker (every event is raised while the frame waits for the SDK). Thread-safe.
class OutsideTape {
public:
    /// One "is it ready" answer about a unit kind.
    struct Answer {
        AdHappening::Unit unit = AdHappening::Unit::Rewarded;
        bool ready = false;
        bool operator==(const Answer&) const = default;
    };
    struct Frame {
        std::vector<AdHappening> events;
        std::vector<Answer> answers;
        std::optional<ShownAd> shown;
    };
    enum class Mode { Off, Recording, Replaying };

    static void Record();
    static void Replay();
    static void Stop();
    static Mode mode();
    static bool replaying() { return mode() == Mode::Replaying; }

    /// Recording: what the frame now ending heard.
    static Frame TakeFrame();
    /// Replaying: what the coming frame hears.
    static void Feed(Frame frame);
    /// The stand-in's "ready" answer `live` about a unit of `unit` (recorded), or the recorded one
    /// (replaying). A replay asks in the recorded order per kind; a question the recording does
    /// not hold (an object that only the replay has) gets the kind's latest answer, which is what
    /// the SDK would have said: readiness only changes with the recorded events.
    static bool Ask(AdHappening::Unit unit, bool live);
    /// Records (when recording) and raises `happening` on its SDK event. Worker thread.
    static void Raise(const AdHappening& happening);
    /// Recording: the advertisement on screen this frame (once a frame, as the frame begins).
    static void NoteShown(const std::optional<ShownAd>& shown);
    /// Replaying: the recorded advertisement on screen this frame.
    static std::optional<ShownAd> ReplayedShown();
    /// Replaying: hands this frame's recorded events to the worker, to be raised at once.
    static void PostFrameEvents();

    static void Write(ByteWriter& out, const Frame& frame);
    /// Throws ByteStreamError on damaged data.
    static Frame Read(ByteReader& in);
};

} // namespace engine::sdk
