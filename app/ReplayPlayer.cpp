/*
 * Rebuilds a recorded match and drives it frame by frame from the recorded data. Open decodes the
 * file and turns away one that does not fit, Begin puts the start state back and builds the match
 * scene as frame 0, and repeated calls to Step play the rest. The state is an engine system whose
 * index `next` tells Current, the input feed and the position check which frame is meant, so it
 * moves only after a frame has been closed. The destructor takes out the hooks into the engine
 * that Begin put in.
 */
#include "app/ReplayPlayer.h"

#include "app/Version.h"
#include "app/CharacterWatch.h"
#include "app/ContentFingerprint.h"
#include "app/ReplayChecks.h"
#include "app/StartScenes.h"

#include "match/resources/GameResource.h"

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
#include "engine/sdk/OutsideTape.h"
#include "engine/sdk/SdkSetup.h"

#include <spdlog/fmt/fmt.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <variant>

#include <unistd.h>

namespace floatfall {

namespace {

void RestorePreferences(const ReplayStart& start) {
    // A replay never touches the player's own store.
    engine::Preferences::OpenInMemory();
    for (const auto& [key, value] : start.preferences) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) engine::Preferences::SetInt(key, *i);
        if (const auto* f = std::get_if<float>(&value)) engine::Preferences::SetFloat(key, *f);
        if (const auto* t = std::get_if<std::string>(&value)) engine::Preferences::SetString(key, *t);
    }
}

} // namespace

struct ReplayPlayer::State final : engine::EngineSystem {
    Replay replay;
    std::size_t next = 0; // the frame Step plays next
    std::shared_ptr<engine::TapedClock> clock = std::make_shared<engine::TapedClock>();
    std::unique_ptr<MatchLineWatch> line;
    CharacterWatch characters;
    long long firstDifferent = -1;
    // Empty until Begin, which is how the destructor tells whether there is anything to undo.
    std::filesystem::path dataDirectory;
    bool closed = true; // the current frame's positions have been compared

    const ReplayFrame& Current() const { return replay.frames[next]; }

    void BeginFrame() override {
        const ReplayFrame& f = Current();
        engine::Screen::SetSize(f.screenWidth, f.screenHeight, f.screenDpi);
    }

    void EndFrame() override { Close(); }

    // Loads the tapes with one frame's clock readings and outside events. It must be called while
    // `next` equals `index`, since Close checks against frames[next].
    void Feed(std::size_t index) {
        const ReplayFrame& f = replay.frames[index];
        clock->Feed(f.clock);
        engine::sdk::OutsideTape::Frame outside = f.outside;
        if (index == 1 && replay.start.sdkStarted) {
            // The SDK started long before the match; its start is told again so that the ad
            // units listen. Consent was settled back then, so nobody asks again.
            engine::sdk::AdHappening started;
            started.what = engine::sdk::AdHappening::What::Initialized;
            started.unit = engine::sdk::AdHappening::Unit::Sdk;
            started.consent = engine::sdk::ConsentDialogState::DoesNotApply;
            // At the front, so the ad units hear of the start before any event recorded for this
            // frame.
            outside.events.insert(outside.events.begin(), started);
        }
        engine::sdk::OutsideTape::Feed(std::move(outside));
        closed = false;
    }

    // Step, EndFrame and the load observer can all reach this for one frame; the first call
    // compares and the others return. Leaving the match scene has to count as the end of the
    // frame, because the recorder too takes its fingerprint at that point.
    void Close() {
        if (closed) return;
        closed = true;
        if (firstDifferent < 0 && CharacterPositionsFingerprint() != replay.frames[next].positions)
            firstDifferent = static_cast<long long>(next);
    }
};

ReplayPlayer::ReplayPlayer() : state_(std::make_unique<State>()) {}

ReplayPlayer::~ReplayPlayer() {
    // A player that never began changed nothing.
    if (state_->dataDirectory.empty()) return;
    // Analytics still buffered belong to the replay's folder, which goes now.
    engine::sdk::StopSdks();
    std::error_code ec;
    std::filesystem::remove_all(state_->dataDirectory, ec);
    // The engine holds a bare pointer to the state and the hooks capture a reference to it, so
    // they go before state_ is freed.
    engine::Engine::RemoveSystem(state_.get());
    engine::SceneManager::SetLoadObserver({});
    engine::Input::SetFrameFeed({});
    engine::sdk::OutsideTape::Stop();
    engine::Clock::Set(nullptr);
}

// Fills state_->replay and then tests it in turn: readable, undamaged, format, build, content. The
// first test that fails gives the answer; an exit code of 0 with no message means Begin may
// follow.
ReplayPlayer::Refusal ReplayPlayer::Open(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {1, fmt::format("replay {}: cannot be read", path)};
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const Replay::Loaded loaded = Replay::Decode(bytes, state_->replay);
    if (loaded.status == Replay::Loaded::Status::Damaged)
        return {1, fmt::format("replay {}: {}", path, loaded.error)};
    if (loaded.status == Replay::Loaded::Status::DoesNotFit)
        return {2, fmt::format("replay {} does not fit this build: {}", path, loaded.error)};
    const Replay& r = state_->replay;
    const std::string build = r.file.Header(Replay::BuildKey);
    if (build != Version())
        return {2, fmt::format("replay {} does not fit this build: recorded by build {}, this is build {}",
                               path, build.empty() ? "(none named)" : build, Version())};
    const ContentFingerprint& content = ContentFingerprint::Of(engine::Application::contentDirectory());
    const std::string differences = content.DifferencesFrom(r.start.content);
    if (!differences.empty() || r.file.Header(Replay::ContentKey) != content.Summary())
        return {2, fmt::format("replay {} does not fit the content: {}", path,
                               differences.empty() ? "its fingerprint differs" : differences)};
    return {};
}

void ReplayPlayer::Begin() {
    State& s = *state_;
    const ReplayStart& start = s.replay.start;
    // What the replayed match writes (analytics) goes to a folder of its own, never the player's.
    std::error_code ec;
    // The process id keeps replays that run side by side out of each other's folders.
    s.dataDirectory = std::filesystem::temp_directory_path(ec) / fmt::format("floatfall-replay-{}", getpid());
    std::filesystem::create_directories(s.dataDirectory, ec);
    engine::Application::SetPersistentDataPath(s.dataDirectory.string());
    RestorePreferences(start);
    RegisterMatchScene();
    // The match leads home at its end; the replay is over by then, so home is an empty scene.
    engine::SceneManager::RegisterScene(0, "Home (not replayed)", [](engine::Scene&) {});
    engine::sdk::OutsideTape::Replay();
    if (GameResource* resources = GameResource::Instance()) {
        resources->SetIsShield(start.shield);
        resources->SetIsShieldBlade(start.shieldBlade);
        if (start.names.size() == resources->names.size()) resources->names = start.names;
    }
    engine::Screen::SetSize(start.screenWidth, start.screenHeight, start.screenDpi);
    engine::ByteReader input(start.input);
    try {
        engine::Input::RestoreState(input);
    } catch (const engine::ByteStreamError&) {
        engine::Log::Warning("replay: the recorded input state is damaged; starting with nothing held");
    }
    // Looks up the frame at each call, so moving `next` is enough to change what input is fed.
    engine::Input::SetFrameFeed([&s] { return s.Current().input; });
    engine::Clock::Set(s.clock);
    engine::Engine::AddSystem(&s, Replay::FrameOrder);
    engine::SceneManager::SetLoadObserver({[&s](int leaving) {
                                               if (leaving == MatchSceneIndex) s.Close();
                                           },
                                           {}});
    // Generator and time come back after the other set-up, so nothing done there can shift the
    // match's random numbers or its time.
    std::istringstream random(start.random);
    random >> engine::Random::generator();
    engine::Time::Restore(start.time);
    // Made after the restore, because the watch takes the current time as its zero.
    s.line = std::make_unique<MatchLineWatch>();
    s.Feed(0);
    engine::SceneManager::LoadSceneImmediate(MatchSceneIndex);
    s.Close();
    s.next = 1;
}

// Feeds, ticks and checks one frame. With 3 recorded frames Begin has played 0, the first call
// plays 1 and returns true, and the second plays 2 and returns false, so a loop that stops on
// false has still played the last one.
bool ReplayPlayer::Step() {
    State& s = *state_;
    if (s.next >= s.replay.frames.size()) return false;
    s.Feed(s.next);
    engine::Engine::Tick(s.Current().seconds);
    s.Close();
    // decided() is asked before either look, so the deciding frame is still the last one the
    // character watch sees.
    if (!s.line->decided()) {
        s.characters.Look(s.line->seconds());
        s.line->Look();
    }
    ++s.next;
    return s.next < s.replay.frames.size();
}

float ReplayPlayer::nextSeconds() const {
    return state_->next < state_->replay.frames.size() ? state_->Current().seconds : 0.f;
}

std::size_t ReplayPlayer::framesLeft() const {
    return state_->replay.frames.size() - state_->next;
}

const Replay& ReplayPlayer::replay() const {
    return state_->replay;
}

long long ReplayPlayer::firstDifferentFrame() const {
    return state_->firstDifferent;
}

MatchReport ReplayPlayer::Report() const {
    const std::string recorded = state_->replay.file.Header(Replay::LineKey);
    int number = 1;
    // The number is taken over from the recorded line so that the two lines can be equal: "match
    // 12" skips 6 characters and gives 12. A line without that start gives 1.
    if (recorded.rfind("match ", 0) == 0) number = std::atoi(recorded.c_str() + 6);
    MatchReport report = state_->line->Report(number);
    state_->characters.Fill(report);
    return report;
}

// An undecided match gives the very words the recorder puts in the header, so the two still
// compare equal.
std::string ReplayPlayer::Line() const {
    if (!state_->line->decided()) return "left before it was decided";
    return FormatMatchFacts(Report());
}

int RunReplayHeadless(const std::string& path, const std::string& reportJson) {
    engine::Application::SetHeadless(true);
    int code = 0;
    {
        ReplayPlayer player;
        const ReplayPlayer::Refusal refusal = player.Open(path);
        if (refusal.exitCode != 0) {
            std::cerr << refusal.message << '\n';
            return refusal.exitCode;
        }
        const auto wallStart = std::chrono::steady_clock::now();
        player.Begin();
        while (player.Step()) {
        }
        MatchReport report = player.Report();
        report.wallMilliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
        const std::string line = player.Line();
        std::cout << line << '\n' << std::flush;
        if (!reportJson.empty()) {
            std::ofstream json(reportJson, std::ios::trunc);
            json << FormatMatchJson(report) << '\n';
        }
        const std::string recorded = player.replay().file.Header(Replay::LineKey);
        // Positions are judged first because they name the frame where the replay went astray; the
        // lines are compared only when all positions agreed.
        if (player.firstDifferentFrame() >= 0) {
            engine::Log::Error(
                "replay {}: the characters stood elsewhere than recorded from frame {} of {} on", path,
                player.firstDifferentFrame(), player.replay().frames.size());
            code = 1;
        } else if (line != recorded) {
            engine::Log::Error("replay {}: the match went otherwise than recorded ({})", path, recorded);
            code = 1;
        }
        engine::Engine::SendApplicationQuit();
    }
    // Comes after the inner scope, so the player has already unhooked itself when the engine is
    // reset.
    engine::Engine::Reset();
    return code;
}

} // namespace floatfall
