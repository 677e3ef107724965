/*
 * Simulates loading and showing advertisements, with chance and delay taken from the
 * configuration. A request changes the shared state under one mutex, draws its outcome at once and
 * posts a job to SdkWorker; the job updates the state and then reports through OutsideTape. While
 * the tape is replaying, requests to start, load, show or close return before they touch the
 * state. A full-screen unit must be loaded before each show, and each show has a token by which
 * its delayed jobs recognise it.
 */
#include "engine/sdk/AdMediation.h"

#include "engine/sdk/OutsideTape.h"
#include "engine/sdk/SdkFrame.h"
#include "engine/sdk/SdkWorker.h"

#include <map>
#include <mutex>
#include <random>

namespace engine::sdk {
namespace {

// Holds at most one advertisement: loading a ready unit adds nothing, and showing it uses it up.
struct UnitState {
    bool loading = false;
    bool ready = false;
};

// An entry can exist before CreateBanner, because setting the colour or visibility also makes one;
// `created` tells the two apart.
struct BannerState {
    bool created = false;
    bool loading = false;
    bool loaded = false;
    bool visible = false;
    BannerPosition position = BannerPosition::BottomCenter;
    Color background{0.f, 0.f, 0.f, 1.f};
};

// The one full-screen advertisement on screen. Times are on the SdkWorker::Now() clock, and `paid`
// keeps the reward from being given twice.
struct Showing {
    bool rewarded = false;
    std::string adUnitId;
    double startSeconds = 0.0;
    double durationSeconds = 0.0;
    unsigned long long token = 0;
    bool paid = false;
};

struct State {
    AdConfig config;
    std::mt19937 generator{0u};
    bool windowed = false;
    std::string key;
    bool starting = false;
    bool initialized = false;
    bool consent = false;
    std::map<std::string, UnitState> interstitials;
    std::map<std::string, UnitState> rewarded;
    std::map<std::string, BannerState> banners;
    std::optional<Showing> showing;
    unsigned long long nextToken = 1;
    int loads = 0;

    // Uniform in [0, 1), from the SDK's own generator so the game's Random never moves.
    double Roll() { return static_cast<double>(generator() >> 8) * (1.0 / 16777216.0); }
    // Draws a number even when the latency is zero, so changing the latency does not shift later
    // outcomes. With a latency of 2 and a roll of 0.25 the delay is 2 * 0.75 = 1.5 seconds.
    double LoadDelay() {
        const double spread = Roll();
        return config.latencySeconds > 0.0 ? config.latencySeconds * (0.5 + spread) : 0.0;
    }
};

// Guards everything in S(). It is not recursive, so code holding it must not call a function here
// that locks it. Jobs release it before raising an event, which lets a listener call back into
// this class.
std::mutex mutex;
State& S() {
    static State state;
    return state;
}

// These live outside State and its mutex, so replacing the state leaves their listeners in place;
// Reset clears them separately.
SdkEvent<SdkConfiguration> initializedEvent;
BannerEvents bannerEvents;
FullscreenAdEvents interstitialEvents;
FullscreenAdEvents rewardedEvents;

using What = AdHappening::What;
using Unit = AdHappening::Unit;

Unit UnitOf(bool rewarded) {
    return rewarded ? Unit::Rewarded : Unit::Interstitial;
}

// Every event the game hears goes through the tape, which writes it down while a match is recorded.
void Raise(What what, Unit unit, const std::string& id, int code = 0) {
    AdHappening h;
    h.what = what;
    h.unit = unit;
    h.adUnitId = id;
    h.errorCode = code;
    if (what == What::Reward) h.reward = AdReward{"coins", 1};
    OutsideTape::Raise(h);
}

std::map<std::string, UnitState>& Units(State& s, bool rewarded) {
    return rewarded ? s.rewarded : s.interstitials;
}

// Starts a load unless one is running for this unit; a second request meanwhile is dropped and
// shares the first one's event.
void LoadFullscreen(bool rewarded, const std::string& id) {
    SdkFrame::Install();
    if (OutsideTape::replaying()) return;
    std::lock_guard lock(mutex);
    State& s = S();
    UnitState& unit = Units(s, rewarded)[id];
    if (unit.loading) return;
    // Already loaded: the caller still gets its Loaded event, but nothing is drawn or counted.
    if (unit.ready) {
        SdkWorker::Post([rewarded, id] { Raise(What::Loaded, UnitOf(rewarded), id); });
        return;
    }
    unit.loading = true;
    ++s.loads;
    // The outcome is drawn now, before the delay, so it depends on the order of requests and not
    // on when jobs run. A fill of 1 always succeeds because Roll stays below 1; a fill of 0 never
    // does.
    const bool filled = s.Roll() < s.config.fill;
    SdkWorker::Post(
        [rewarded, id, filled] {
            {
                std::lock_guard lock(mutex);
                // Looked up again by id, since a reference taken at the request would dangle once
                // Reset replaced the maps.
                UnitState& u = Units(S(), rewarded)[id];
                u.loading = false;
                u.ready = filled;
            }
            if (filled)
                Raise(What::Loaded, UnitOf(rewarded), id);
            else
                Raise(What::LoadFailed, UnitOf(rewarded), id, AdErrorCode::NoFill);
        },
        s.LoadDelay());
}

bool IsReady(bool rewarded, const std::string& id) {
    bool ready = false;
    {
        std::lock_guard lock(mutex);
        auto& units = Units(S(), rewarded);
        // Uses find rather than [], so asking about an unknown unit does not create it.
        auto it = units.find(id);
        ready = it != units.end() && it->second.ready;
    }
    return OutsideTape::Ask(UnitOf(rewarded), ready);
}

// Ends the show with `token` if it is still on screen; true when it was.
bool EndShow(unsigned long long token) {
    std::lock_guard lock(mutex);
    State& s = S();
    // CloseShown can end a show while its timed jobs are pending. They then find no show, or one
    // with another token, and do nothing.
    if (!s.showing || s.showing->token != token) return false;
    s.showing.reset();
    return true;
}

// True once for the show with `token`, while it is on screen and not yet paid.
bool TakeReward(unsigned long long token) {
    std::lock_guard lock(mutex);
    auto& showing = S().showing;
    if (!showing || showing->token != token || showing->paid) return false;
    showing->paid = true;
    return true;
}

void ShowFullscreen(bool rewarded, const std::string& id) {
    SdkFrame::Install();
    if (OutsideTape::replaying()) return;
    std::lock_guard lock(mutex);
    State& s = S();
    auto fail = [&](int code) {
        SdkWorker::Post([rewarded, id, code] { Raise(What::DisplayFailed, UnitOf(rewarded), id, code); });
    };
    // Checked before readiness, so a refused request leaves the loaded advertisement unspent.
    if (s.showing) return fail(AdErrorCode::AlreadyShowing);
    UnitState& unit = Units(s, rewarded)[id];
    if (!unit.ready) return fail(AdErrorCode::NotReady);
    // Spent before the display can fail: after a DisplayFailed the unit needs a new load as well.
    unit.ready = false;
    // Drawn even when the watch mode forces a failure, which keeps the generator's sequence the
    // same. The watch mode counts only without a window.
    const bool displayFails = s.Roll() < s.config.displayFail;
    if (displayFails || (!s.windowed && s.config.watch == WatchMode::Fail))
        return fail(AdErrorCode::DisplayFailed);

    const double duration = rewarded ? AdMediation::RewardedSeconds : AdMediation::InterstitialSeconds;
    const unsigned long long token = s.nextToken++;
    s.showing = Showing{rewarded, id, SdkWorker::Now(), duration, token};
    SdkWorker::Post([rewarded, id] { Raise(What::Displayed, UnitOf(rewarded), id); });
    // Posted before the ending below. In full headless viewing both fall due at the same moment,
    // and if the ending ran first TakeReward would find no show and pay nothing. In a window the
    // reward depends on the show still being open by then.
    if (rewarded && (s.windowed || s.config.watch == WatchMode::Full)) {
        SdkWorker::Post(
            [token, id] {
                if (TakeReward(token)) Raise(What::Reward, Unit::Rewarded, id);
            },
            duration);
    }
    // With a window no ending is posted, and the show stays until CloseShown. An early close comes
    // at 0.4 of the duration, so 10 seconds would end after 4.
    if (!s.windowed) {
        // Nobody is there to close it: it ends after its duration, or part-way when closed early.
        const double end = s.config.watch == WatchMode::Full ? duration : duration * 0.4;
        SdkWorker::Post(
            [token, id, rewarded] {
                if (EndShow(token)) Raise(What::Hidden, UnitOf(rewarded), id);
            },
            end);
    }
}

} // namespace

// Reseeding makes the same calls draw the same outcomes again. Units already loaded, and loads
// whose outcome is drawn, are not affected.
void AdMediation::Configure(const AdConfig& config, std::uint32_t seed, bool windowed) {
    std::lock_guard lock(mutex);
    S().config = config;
    S().generator.seed(seed);
    S().windowed = windowed;
}

AdConfig AdMediation::config() {
    std::lock_guard lock(mutex);
    return S().config;
}

void AdMediation::SetSdkKey(const std::string& key) {
    std::lock_guard lock(mutex);
    S().key = key;
}

void AdMediation::InitializeSdk() {
    SdkFrame::Install();
    if (OutsideTape::replaying()) return;
    std::lock_guard lock(mutex);
    State& s = S();
    // `starting` stays set after the start has finished, so later calls raise no second event
    // until Reset.
    if (s.starting) return;
    s.starting = true;
    const SdkConfiguration configuration{s.config.consent};
    SdkWorker::Post(
        [configuration] {
            {
                std::lock_guard lock(mutex);
                // Set before the event is raised, so a listener that asks isInitialized gets true.
                S().initialized = true;
            }
            AdHappening h;
            h.what = What::Initialized;
            h.unit = Unit::Sdk;
            h.consent = configuration.consentDialogState;
            OutsideTape::Raise(h);
        },
        StartSeconds);
}

bool AdMediation::isInitialized() {
    std::lock_guard lock(mutex);
    return S().initialized;
}

SdkEvent<SdkConfiguration>& AdMediation::Initialized() {
    return initializedEvent;
}

void AdMediation::SetHasUserConsent(bool consent) {
    std::lock_guard lock(mutex);
    S().consent = consent;
}

bool AdMediation::hasUserConsent() {
    std::lock_guard lock(mutex);
    return S().consent;
}

void AdMediation::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    SdkFrame::Install();
    if (OutsideTape::replaying()) return;
    std::lock_guard lock(mutex);
    State& s = S();
    BannerState& banner = s.banners[adUnitId];
    banner.created = true;
    banner.position = position;
    // Only a running load blocks a new one; unlike full-screen units, a loaded banner loads again.
    // The position above is updated either way.
    if (banner.loading) return;
    banner.loading = true;
    ++s.loads;
    const bool filled = s.Roll() < s.config.fill;
    SdkWorker::Post(
        [adUnitId, filled] {
            {
                std::lock_guard lock(mutex);
                BannerState& b = S().banners[adUnitId];
                b.loading = false;
                // A failed reload keeps the banner that was already loaded.
                b.loaded = b.loaded || filled;
            }
            if (filled)
                Raise(What::Loaded, Unit::Banner, adUnitId);
            else
                Raise(What::LoadFailed, Unit::Banner, adUnitId, AdErrorCode::NoFill);
        },
        s.LoadDelay());
}

void AdMediation::SetBannerBackgroundColor(const std::string& adUnitId, Color color) {
    std::lock_guard lock(mutex);
    S().banners[adUnitId].background = color;
}

void AdMediation::ShowBanner(const std::string& adUnitId) {
    std::lock_guard lock(mutex);
    S().banners[adUnitId].visible = true;
}

void AdMediation::HideBanner(const std::string& adUnitId) {
    std::lock_guard lock(mutex);
    S().banners[adUnitId].visible = false;
}

BannerEvents& AdMediation::Banner() {
    return bannerEvents;
}

void AdMediation::LoadInterstitial(const std::string& adUnitId) {
    LoadFullscreen(false, adUnitId);
}
bool AdMediation::IsInterstitialReady(const std::string& adUnitId) {
    return IsReady(false, adUnitId);
}
void AdMediation::ShowInterstitial(const std::string& adUnitId) {
    ShowFullscreen(false, adUnitId);
}
FullscreenAdEvents& AdMediation::Interstitial() {
    return interstitialEvents;
}

void AdMediation::LoadRewardedAd(const std::string& adUnitId) {
    LoadFullscreen(true, adUnitId);
}
bool AdMediation::IsRewardedAdReady(const std::string& adUnitId) {
    return IsReady(true, adUnitId);
}
void AdMediation::ShowRewardedAd(const std::string& adUnitId) {
    ShowFullscreen(true, adUnitId);
}
FullscreenAdEvents& AdMediation::Rewarded() {
    return rewardedEvents;
}

std::optional<ShownAd> AdMediation::Shown() {
    if (OutsideTape::replaying()) return OutsideTape::ReplayedShown();
    std::lock_guard lock(mutex);
    const auto& showing = S().showing;
    if (!showing) return std::nullopt;
    // In a window a show may outlast its duration, so the time left stops at zero. Started at 100
    // with a duration of 10, it has 6 seconds left at 104.
    const double left = showing->durationSeconds - (SdkWorker::Now() - showing->startSeconds);
    return ShownAd{showing->rewarded, showing->adUnitId, showing->durationSeconds, left > 0.0 ? left : 0.0};
}

std::optional<ShownBanner> AdMediation::ShownBannerStrip() {
    std::lock_guard lock(mutex);
    // At most one strip is reported: the map is sorted, so the lowest id wins when several
    // qualify.
    for (const auto& [id, banner] : S().banners)
        if (banner.created && banner.loaded && banner.visible)
            return ShownBanner{id, banner.position, banner.background};
    return std::nullopt;
}

void AdMediation::CloseShown() {
    if (OutsideTape::replaying()) return;
    std::unique_lock lock(mutex);
    auto& showing = S().showing;
    if (!showing) return;
    const bool rewarded = showing->rewarded;
    // Copied because the reset below destroys the show that holds it.
    const std::string id = showing->adUnitId;
    // Watched to the end but the worker has not paid yet: the reward still comes before the close.
    const bool owed =
        rewarded && !showing->paid && SdkWorker::Now() - showing->startSeconds >= showing->durationSeconds;
    // Ending the show here also disarms its pending reward job, so an owed reward is paid only by
    // the post below.
    showing.reset();
    lock.unlock();
    if (owed) SdkWorker::Post([id] { Raise(What::Reward, Unit::Rewarded, id); });
    SdkWorker::Post([rewarded, id] { Raise(What::Hidden, UnitOf(rewarded), id); });
}

// Counts loads started, banners included, whether or not they were filled.
int AdMediation::loadCount() {
    std::lock_guard lock(mutex);
    return S().loads;
}

void AdMediation::Reset() {
    // Comes before the state is replaced: tokens start at 1 again, and a job left from an old show
    // could match a new one.
    SdkWorker::Clear();
    {
        std::lock_guard lock(mutex);
        // Also drops the configuration, seed and windowed flag, so Configure has to be called
        // again for anything but the defaults.
        S() = State{};
    }
    initializedEvent.Clear();
    for (FullscreenAdEvents* events : {&interstitialEvents, &rewardedEvents}) {
        events->loaded.Clear();
        events->loadFailed.Clear();
        events->displayFailed.Clear();
        events->displayed.Clear();
        events->clicked.Clear();
        events->hidden.Clear();
        events->rewardReceived.Clear();
    }
    bannerEvents.loaded.Clear();
    bannerEvents.loadFailed.Clear();
}

} // namespace engine::sdk
