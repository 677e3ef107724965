/*
 * Writes the matches of a run to replay files, one for each. The scene manager's load observer
 * starts and ends a recording: building the match scene calls Begin, leaving it calls Finish. In
 * between, the state gathers frames as an engine system, with the taped clock, the input tap and
 * the outside tape supplying what came in, and CloseFrame appends each to a byte buffer as its
 * difference from the frame before. Finish takes the taps out again, and Write puts header, start
 * and frames into the file.
 */
#include "app/ReplayRecorder.h"

#include "app/Version.h"
#include "app/ContentFingerprint.h"
#include "app/MatchReport.h"
#include "app/Replay.h"
#include "app/ReplayChecks.h"
#include "app/StartScenes.h"

#include "match/resources/GameResource.h"

#include "framework/settings/Settings.h"

#include "engine/core/Application.h"
#include "engine/core/ByteStream.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/TapedClock.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/sdk/AdMediation.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace floatfall {

namespace {

constexpr const char* Extension = ".ffreplay";

/// The real date and time (UTC) in `format`, then the milliseconds when `withMilliseconds`.
std::string UtcNow(const char* format, bool withMilliseconds) {
    // One reading serves both parts, so the milliseconds belong to the second that is printed:
    // 5042 ms since the epoch gives second 5 and "042". The three fixed digits keep file names in
    // time order when sorted as text.
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::strftime(text, sizeof text, format, &utc);
    if (!withMilliseconds) return text;
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return fmt::format("{}{:03d}", text, ms);
}

ReplayStart CaptureStart(std::uint32_t seed) {
    ReplayStart s;
    // Loaded first: a first load must not happen between taking the generator's state and the build.
    const GameResource* resources = GameResource::Instance();
    s.seed = seed;
    std::ostringstream random;
    random << engine::Random::generator();
    s.random = random.str();
    s.time = engine::Time::Save();
    engine::ByteWriter input;
    engine::Input::SaveState(input);
    s.input = input.Take();
    s.screenWidth = engine::Screen::width();
    s.screenHeight = engine::Screen::height();
    s.screenDpi = engine::Screen::dpi();
    s.preferences = engine::Preferences::Entries();
    if (resources) {
        s.shield = resources->IsShield();
        s.shieldBlade = resources->IsShieldBlade();
        s.names = resources->names;
    }
    s.sdkStarted = engine::sdk::AdMediation::isInitialized();
    s.content = ContentFingerprint::Of(engine::Application::contentDirectory()).files;
    return s;
}

} // namespace

std::string ReplayRecorder::FileName(const std::string& stamp, int number) {
    return fmt::format("{}-match{}{}", stamp, number, Extension);
}

struct ReplayRecorder::State final : engine::EngineSystem {
    /// Adds the wall time of its scope to the recorder's own cost.
    struct Cost {
        explicit Cost(State& s) : state(s), start(std::chrono::steady_clock::now()) {}
        ~Cost() { state.spent += std::chrono::steady_clock::now() - start; }
        State& state;
        std::chrono::steady_clock::time_point start;
    };

    RecorderSettings settings;
    std::chrono::steady_clock::duration spent{};
    long long framesRecorded = 0;
    std::uint64_t bytesWritten = 0;
    double secondsRecorded = 0.0;
    int number = 1;
    std::vector<std::string> written;

    bool recording = false;
    ReplayStart start;
    ReplayFrame frame;
    // The last frame written, which the next one is encoded against.
    ReplayFrame previous;
    engine::ByteWriter frames;
    std::uint64_t frameCount = 0;
    std::shared_ptr<engine::Clock> innerClock;
    std::shared_ptr<engine::TapedClock> clock;
    std::unique_ptr<MatchLineWatch> watch;
    /// A frame has begun that is not written yet (the building of the scene counts as frame 0).
    bool frameOpen = false;

    void BeginFrame() override {
        if (!recording) return;
        const Cost cost(*this);
        // A scene built outside a frame (at start-up) has its frame 0 closed only now.
        CloseFrame();
        frameOpen = true;
        frame.seconds = engine::Time::unscaledDeltaTime();
        frame.screenWidth = engine::Screen::width();
        frame.screenHeight = engine::Screen::height();
        frame.screenDpi = engine::Screen::dpi();
    }

    // A scene built inside a running frame has its frame 0 closed here, at the end of that same
    // frame.
    void EndFrame() override {
        if (!recording) return;
        const Cost cost(*this);
        watch->Look();
        CloseFrame();
    }

    void OnReset() override { Finish(); }

    // Order matters here: the start is taken before the clock is wrapped and the taps are set, so
    // what happens while taking it stays out of frame 0. `previous` begins as an empty frame with
    // the start's screen, which is what frame 0 is encoded against.
    void Begin() {
        start = CaptureStart(settings.seed);
        frame = ReplayFrame{};
        frame.screenWidth = start.screenWidth;
        frame.screenHeight = start.screenHeight;
        frame.screenDpi = start.screenDpi;
        previous = frame;
        frames.Clear();
        frameCount = 0;
        innerClock = engine::Clock::CurrentShared();
        clock = std::make_shared<engine::TapedClock>(innerClock);
        engine::Clock::Set(clock);
        engine::sdk::OutsideTape::Record();
        engine::Input::SetFrameTap([this](const std::vector<engine::InputEvent>& events) {
            const Cost cost(*this);
            frame.input = events;
        });
        watch = std::make_unique<MatchLineWatch>();
        frameOpen = true;
        recording = true;
    }

    // Completes and appends the open frame. BeginFrame, EndFrame and Finish all call it, and
    // `frameOpen` makes sure that a frame is written once however many of them come.
    void CloseFrame() {
        if (!frameOpen) return;
        frameOpen = false;
        frame.clock = clock->TakeReadings();
        frame.outside = engine::sdk::OutsideTape::TakeFrame();
        frame.positions = CharacterPositionsFingerprint();
        WriteFrame(frames, frame, previous);
        ++frameCount;
        ++framesRecorded;
        secondsRecorded += frame.seconds;
        previous = frame;
        // Cleared after the copy to `previous`: if the tap stays silent in the next frame, old
        // input must not be written again.
        frame.input.clear();
    }

    // Reached from the load observer, OnReset and the destructor; `recording` lets only the first
    // of them write. When the scene is left in mid-frame, the EndFrame that follows adds nothing
    // unless a new match has begun by then.
    void Finish() {
        if (!recording) return;
        // The frame that leaves the match ends here: what it took in so far is its whole.
        CloseFrame();
        recording = false;
        engine::Input::SetFrameTap({});
        engine::sdk::OutsideTape::Stop();
        engine::Clock::Set(innerClock);
        innerClock.reset();
        const MatchReport line = watch->Report(number);
        const bool decided = watch->decided();
        watch.reset();
        Write(line, decided);
        ++number;
    }

    void Write(const MatchReport& line, bool decided) {
        engine::ReplayFile header;
        header.SetHeader("recorded", UtcNow("%Y-%m-%dT%H:%M:%SZ", false));
        header.SetHeader(Replay::BuildKey, Version());
        header.SetHeader(Replay::ContentKey,
                         ContentFingerprint::Of(engine::Application::contentDirectory()).Summary());
        header.SetHeader("seed", std::to_string(settings.seed));
        header.SetHeader("played", settings.windowed ? "window" : "headless");
        header.SetHeader("frames", std::to_string(frameCount));
        header.SetHeader("level", std::to_string(line.level));
        header.SetHeader("arena", line.arena);
        header.SetHeader("characters", std::to_string(line.characters));
        if (const GameResource* resources = GameResource::Instance())
            if (const CharacterData* skin = resources->CurrentCharacter())
                header.SetHeader("skin", skin->name);
        // The player compares its own line with this text, so the words for an undecided match
        // must be the same there.
        header.SetHeader(Replay::LineKey, decided ? FormatMatchFacts(line) : "left before it was decided");

        std::error_code ec;
        std::filesystem::create_directories(settings.directory, ec);
        const std::filesystem::path path = std::filesystem::path(settings.directory) /
                                           ReplayRecorder::FileName(UtcNow("%Y%m%d-%H%M%S", true), number);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        const std::string bytes = Replay::Encode(header, start, frameCount, frames.bytes());
        out << bytes;
        bytesWritten += bytes.size();
        // Flushing brings out write errors that buffering would hide, and a file that could not be
        // opened ends up here as well.
        if (!out.flush()) {
            engine::Log::Warning("the replay {} could not be written", path.string());
            return;
        }
        written.push_back(path.string());
        // Runs after the new file is in place, so that one counts too: with keep 5 and 5 older
        // replays, one goes.
        if (settings.keep > 0) KeepNewestReplays(settings.directory, settings.keep);
    }
};

void KeepNewestReplays(const std::string& directory, int keep) {
    std::vector<std::filesystem::path> replays;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(directory, ec))
        if (entry.path().extension() == Extension) replays.push_back(entry.path());
    std::sort(replays.begin(), replays.end());
    // Adding `keep` instead of subtracting it avoids wrapping below zero. With 5 files and keep 3,
    // indexes 0 and 1 go and 2 stops the loop (2 + 3 is not below 5); with 2 files nothing goes.
    // `keep` must not be negative, and 0 would remove every replay.
    for (std::size_t i = 0; i + static_cast<std::size_t>(keep) < replays.size(); ++i)
        std::filesystem::remove(replays[i], ec);
}

// The state lives on the heap, so the bare pointer given to engine and observer holds until the
// destructor takes both out.
ReplayRecorder::ReplayRecorder(RecorderSettings settings) : state_(std::make_unique<State>()) {
    state_->settings = std::move(settings);
    engine::Engine::AddSystem(state_.get(), Replay::FrameOrder);
    State* s = state_.get();
    engine::SceneManager::SetLoadObserver({[s](int leaving) {
                                               if (leaving == MatchSceneIndex) s->Finish();
                                           },
                                           [s](int building) {
                                               if (building == MatchSceneIndex) s->Begin();
                                           }});
}

ReplayRecorder::~ReplayRecorder() {
    state_->Finish();
    engine::SceneManager::SetLoadObserver({});
    engine::Engine::RemoveSystem(state_.get());
}

// Used when a match is finished, not when it begins; Finish then adds one for the match after.
void ReplayRecorder::SetMatchNumber(int number) {
    state_->number = number;
}

const std::vector<std::string>& ReplayRecorder::written() const {
    return state_->written;
}

ReplayRecorder::Figures ReplayRecorder::figures() const {
    return {state_->framesRecorded, std::chrono::duration<double>(state_->spent).count(),
            state_->bytesWritten, state_->secondsRecorded};
}

} // namespace floatfall
