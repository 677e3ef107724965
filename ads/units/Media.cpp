/*
 * Owns the ad units and connects them to the mediation SDK. Initialize builds the units from the
 * identifier asset, registers InitAll and starts the SDK; the SDK's initialised event then
 * initialises each unit. Afterwards the loaded checks and Show both search the same list through
 * FirstLoaded. The list and the flag are shared by the whole process until an engine reset clears
 * them.
 */
#include "ads/units/Media.h"

#include "ads/units/IDResource.h"
#include "ads/units/MediatedBanner.h"
#include "ads/units/MediatedInterstitial.h"
#include "ads/units/MediatedRewarded.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/sdk/AdMediation.h"

namespace floatfall {
namespace {

std::vector<std::unique_ptr<Ads>> units;
bool isInitialized = false;

// The facade is process-wide; an engine reset (between tests) brings it back to before Initialize,
// after the SDK's own reset has dropped every listener that points at a unit.
class MediaReset final : public engine::EngineSystem {
public:
    void OnReset() override {
        units.clear();
        isInitialized = false;
    }
};
// Has static storage because the engine is given its address in Initialize and calls it later.
MediaReset resetSystem;

const IDResource* Identifiers() {
    const AdsResource* resource = AdsResource::Instance();
    return resource ? resource->iDResource.Get() : nullptr;
}

// The second identifier set: the Android value on Android, the iOS value on iPhone, else empty.
std::string ByPlatform(std::string IDResource::*android, std::string IDResource::*ios) {
    const IDResource* ids = Identifiers();
    if (!ids) return {};
    // Unlike the mediated getters of IDResource, this does not fall back to Android: a desktop
    // platform gets empty text, as does a missing asset.
    switch (engine::Application::platform()) {
    case engine::RuntimePlatform::Android:
        return ids->*android;
    case engine::RuntimePlatform::IPhonePlayer:
        return ids->*ios;
    default:
        return {};
    }
}

} // namespace

const std::vector<std::unique_ptr<Ads>>& Media::adss() {
    return units;
}
bool Media::initialized() {
    return isInitialized;
}

void Media::Initialize() {
    // AdsCenter and MediaCreator both call this from Awake, so whichever wakes first does the
    // work. A second pass would add three more units and another listener.
    if (isInitialized) return;
    // After the SDK's frame hook (−950), so its reset runs first.
    engine::Engine::AddSystem(&resetSystem, 0);
    const IDResource* ids = Identifiers();
    // Stands in for a missing asset: the units are still made and the SDK still started, with
    // default identifiers.
    const IDResource empty;
    const IDResource& id = ids ? *ids : empty;
    units.push_back(std::make_unique<MediatedBanner>(id.MediatedBannerAdUnitId()));
    units.push_back(std::make_unique<MediatedInterstitial>(id.MediatedInterstitialAdUnitId()));
    units.push_back(std::make_unique<MediatedRewarded>(id.MediatedRewardedAdUnitId()));
    // Comes after the units exist, because InitAll walks the list on the SDK's thread, and before
    // InitializeSdk, so that the event cannot fire without a listener.
    engine::sdk::AdMediation::Initialized().Add([](const engine::sdk::SdkConfiguration&) { InitAll(); });
    engine::sdk::AdMediation::SetSdkKey(id.MediationSdkKey);
    engine::sdk::AdMediation::InitializeSdk();
    isInitialized = true;
}

void Media::InitAll() {
    for (const auto& unit : units)
        unit->Initialize();
}

void Media::DestroyAll() {
    for (const auto& unit : units)
        unit->Destroy();
}

void Media::HideAll() {
    for (const auto& unit : units)
        unit->Hide();
}

bool Media::FullscreenShown() {
    return engine::sdk::AdMediation::Shown().has_value();
}

bool Media::AnyLoaded(Ads::Type type) {
    return FirstLoaded(type) != nullptr;
}

// Null means that no unit of this kind has an advertisement ready; the pointer stays owned by the
// list.
Ads* Media::FirstLoaded(Ads::Type type) {
    for (const auto& unit : units)
        if (unit->type == type && unit->IsLoaded()) return unit.get();
    return nullptr;
}

void Media::Show(Ads::Type type, AdAction onComplete, AdAction onFail) {
    if (type == Ads::Type::Native) return;
    try {
        // With nothing loaded both actions are discarded here and never reach a unit, so a later
        // load cannot run them.
        if (Ads* unit = FirstLoaded(type)) unit->Show(std::move(onComplete), std::move(onFail));
    } catch (...) {
        // The caller gets no callback.
    }
}

std::string Media::AppId() {
    return ByPlatform(&IDResource::AndroidAppId, &IDResource::IOSAppId);
}
std::string Media::BannerAdUnitId() {
    return ByPlatform(&IDResource::BannerAndroidAdUnitId, &IDResource::BannerIOSAdUnitId);
}
std::string Media::InterstitialAdUnitId() {
    return ByPlatform(&IDResource::InterstitialAndroidAdUnitId, &IDResource::InterstitialIOSAdUnitId);
}
std::string Media::RewardedAdUnitId() {
    return ByPlatform(&IDResource::RewardedAndroidAdUnitId, &IDResource::RewardedIOSAdUnitId);
}

} // namespace floatfall
