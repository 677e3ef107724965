#include "app/AutoplaySession.h"

#include "app/Autopilot.h"
#include "app/CharacterWatch.h"
#include "app/MatchView.h"
#include "app/MatchWatch.h"
#include "app/ScreenPilot.h"
#include "app/StartScenes.h"

#include "screens/popups/HomeScene.h"

#include "match/resources/GameResource.h"

#include "framework/events/EventDispatcher.h"
#include "framework/settings/Settings.h"

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"

#include <spdlog/fmt/fmt.h>
#include <spdlog/sinks/base_sink.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>

namespace floatfall {

namespace {

using tarvix::common::Settings;
using WallClock = std::chrono::steady_clock;

/// The waiting room of a full arena lasts under 8 s; a match not started after this never will.
constexpr double StartTimeLimitSeconds = 60.0;
/// A match that has not ended after this much game time is reported as stuck.
constexpr double MatchTimeLimitSeconds = 900.0;
/// Without a home scene, the runner lets the second after the end of a match play out.
constexpr double AfterMatchSeconds = 1.0;
/// Game time allowed from the home screen to the match, and from the end of a match back home:
/// several videos (15 s each), an interstitial and the screens' animations fit well within it.
constexpr double ScreensTimeLimitSeconds = 180.0;
/// Every this many rounds the autopilot goes through the shop before its match.
constexpr int ShopRoundEvery = 3;

/// Counts the error lines of the log, so that a run that logged one exits non-zero.
class ErrorCounter final : public spdlog::sinks::base_sink<std::mutex> {
public:
    int count() {
        std::lock_guard lock(mutex_);
        return count_;
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        if (msg.level >= spdlog::level::err) ++count_;
    }
    void flush_() override {}

private:
    int count_ = 0;
};

/// The frames of an autoplayed run: a fixed frame time, and a wall clock that starts at the real
/// time and then moves with the frames, so that cooldowns and daily timers follow the game and
/// the same seed plays the same way however fast the machine is.
///
/// In a window the frames take the time they really take (times `speed`), as when a player plays.
class FrameDriver {
public:
    FrameDriver(float frameSeconds, bool windowed, float speed)
        : frameSeconds_(frameSeconds), windowed_(windowed), speed_(speed),
          clock_(std::make_shared<engine::FakeClock>(engine::SystemClock().Now())) {
        engine::Clock::Set(clock_);
    }
    ~FrameDriver() { engine::Clock::Set(nullptr); }
    FrameDriver(const FrameDriver&) = delete;
    FrameDriver& operator=(const FrameDriver&) = delete;

    void Tick() {
        float seconds = frameSeconds_;
        const auto now = WallClock::now();
        if (windowed_ && started_) seconds = std::chrono::duration<float>(now - last_).count() * speed_;
        started_ = true;
        last_ = now;
        engine::Engine::Tick(seconds);
        clock_->AdvanceSeconds(seconds);
    }

private:
    float frameSeconds_;
    bool windowed_;
    float speed_;
    bool started_ = false;
    WallClock::time_point last_;
    std::shared_ptr<engine::FakeClock> clock_;
};

double Seconds(WallClock::duration d) {
    return std::chrono::duration<double>(d).count();
}

/// The resident memory of this process in KiB, from the kernel's status file; 0 when unreadable.
long long ResidentKib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atoll(line.c_str() + 6);
    return 0;
}

} // namespace

struct AutoplaySession::State {
    explicit State(const RunOptions& options)
        : frames(options.frameSeconds, options.windowed, options.speed) {}
    std::shared_ptr<ErrorCounter> errors = std::make_shared<ErrorCounter>();
    FrameDriver frames;
};

AutoplaySession::AutoplaySession(const RunOptions& options) : options_(options) {
    engine::Application::SetHeadless(!options.windowed);
    engine::Random::InitState(options.seed);
    engine::ScriptedInput::Activate();
    state_ = std::make_unique<State>(options);
    engine::Log::Logger().sinks().push_back(state_->errors);
}

AutoplaySession::~AutoplaySession() {
    engine::Engine::SendApplicationQuit();
    engine::Engine::Reset();
    std::erase(engine::Log::Logger().sinks(), state_->errors);
}

bool AutoplaySession::quit() const {
    return engine::Application::quitRequested();
}

int AutoplaySession::errors() const {
    return state_->errors->count();
}

bool AutoplaySession::Begin() {
    const int start = RegisterStartScenes(false);
    if (!engine::SceneManager::IsRegistered(MatchSceneIndex)) {
        engine::Log::Error("autoplay needs the match scene: the content has no scenes/Match.json");
        return false;
    }
    // With a home scene every round goes through it and the screens after the match; without
    // one, every match loads the match scene directly, as the in-match back button does.
    throughHome_ = start != MatchSceneIndex;
    // The store counts finished rounds, so the first round plays one level above it.
    if (options_.startLevel > 0) Settings::SetCurrentLevel(options_.startLevel - 1);
    engine::SceneManager::LoadSceneImmediate(start);
    return true;
}

bool AutoplaySession::ReachScene(int buildIndex, Autopilot& pilot, int number, const char* what) {
    const double start = engine::Time::unscaledTimeAsDouble();
    while (engine::SceneManager::GetActiveScene().buildIndex() != buildIndex) {
        if (quit()) return false;
        if (engine::Time::unscaledTimeAsDouble() - start > ScreensTimeLimitSeconds) {
            engine::Log::Error("round {}: the screens did not {} within {:.0f} s of game time (shown: {})",
                               number, what, ScreensTimeLimitSeconds, ScreenPilot::DescribeShown());
            return false;
        }
        Tick(false);
        pilot.Step();
    }
    return true;
}

void AutoplaySession::Tick(bool playing) {
    const auto start = WallClock::now();
    state_->frames.Tick();
    lastFrameSeconds_ = Seconds(WallClock::now() - start);
    if (onFrame) onFrame(lastFrameSeconds_, playing);
}

bool AutoplaySession::PlayMatch(int number, MatchReport& report) {
    // Coins move from the home screen on (the shop) until the round is back home.
    MatchWatch watch;
    Autopilot pilot(options_.seed + static_cast<std::uint32_t>(number) * 7919u,
                    throughHome_ && number % ShopRoundEvery == 0);
    if (throughHome_ && !ReachScene(MatchSceneIndex, pilot, number, "start the match")) return false;
    // The scene was loaded at the end of the latest frame; its first frame follows.
    const double loadFrameSeconds = lastFrameSeconds_;
    const auto wallStart = WallClock::now();
    const double gameStart = engine::Time::unscaledTimeAsDouble();
    bool playing = false;
    CharacterWatch characters;
    int hazardJumps = 0;
    bool firstFrame = true;
    while (!watch.decided()) {
        if (quit()) return false;
        const double game = engine::Time::unscaledTimeAsDouble() - gameStart;
        if (!watch.started() && game > StartTimeLimitSeconds) {
            engine::Log::Error("match {} did not start within {:.0f} s of game time (see the errors above)",
                               number, StartTimeLimitSeconds);
            return false;
        }
        if (game > MatchTimeLimitSeconds) {
            const MatchView view = LookAtMatch();
            // Where the last characters stand says which corner of the arena no hazard reaches.
            std::string where = fmt::format("player at ({:.1f}, {:.1f}, {:.1f})", view.player.x,
                                            view.player.y, view.player.z);
            for (const engine::Vector3& rival : view.rivals)
                where += fmt::format(", rival at ({:.1f}, {:.1f}, {:.1f})", rival.x, rival.y, rival.z);
            engine::Log::Error(
                "match {} did not end within {:.0f} s of game time (player {}, {} other(s) alive, "
                "time scale {}; {})",
                number, MatchTimeLimitSeconds, view.playerAlive ? "alive" : "dead", view.rivals.size(),
                engine::Time::timeScale(), where);
            return false;
        }
        Tick(playing);
        if (firstFrame && loadFrameSeconds > 0.0)
            report.loadMilliseconds = (loadFrameSeconds + lastFrameSeconds_) * 1000.0;
        firstFrame = false;
        characters.Look(engine::Time::unscaledTimeAsDouble() - gameStart);
        pilot.Step();
        for (; hazardJumps < pilot.hazardJumps(); ++hazardJumps)
            characters.NoteHazardJump(engine::Time::unscaledTimeAsDouble() - gameStart);
        playing = watch.started() && !watch.decided();
        if (onProgress) onProgress(number, game);
    }
    const MatchFacts facts = ReadMatchFacts();
    report.number = number;
    report.level = Settings::CurrentLevel();
    report.arena = facts.arena;
    report.characters = facts.characters;
    report.position = facts.position;
    report.won = watch.won();
    report.gameSeconds = engine::Time::unscaledTimeAsDouble() - gameStart;
    report.wallMilliseconds = Seconds(WallClock::now() - wallStart) * 1000.0;
    characters.Fill(report);

    // What happens after the end (the celebration, the result screen and its popups) still plays,
    // and any coins it pays count for this round.
    if (throughHome_) {
        if (!ReachScene(HomeSceneIndex, pilot, number, "lead home")) return false;
    } else {
        const double afterStart = engine::Time::unscaledTimeAsDouble();
        while (engine::Time::unscaledTimeAsDouble() - afterStart < AfterMatchSeconds) {
            Tick(false);
            pilot.Step();
        }
    }
    pilot.Release();
    Tick(false);
    report.coins = watch.earned();
    report.spent = watch.spent();
    report.balance = Settings::Coin();
    if (const GameResource* resources = GameResource::Instance())
        for (const auto& c : resources->characterDatas) {
            report.owned += c->Unlocked() ? 1 : 0;
            report.elites += c->type == CharacterData::Type::Elite && c->UnlockedElite() ? 1 : 0;
        }
    report.residentKib = ResidentKib();
    return true;
}

void AutoplaySession::LoadNextMatch() {
    if (throughHome_) return;
    engine::SceneManager::LoadScene(MatchSceneIndex);
    Tick(false);
}

} // namespace floatfall
