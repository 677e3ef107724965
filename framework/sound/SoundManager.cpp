/*
 * Holds the game's sound clips as a data asset and passes them to SoundController for playing.
 * Instance finds the asset through Resources or falls back to an empty one; the named play methods
 * then go through PlayOnce or PlayAnyOf to the effects source, while PlayBackground uses the music
 * source. A missing clip or controller makes a call do nothing, so callers need not check.
 */
#include "framework/sound/SoundManager.h"

#include "framework/sound/SoundController.h"

#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"

#include <memory>

ENGINE_REGISTER_TYPE(tarvix::common::SoundManager, "SoundManager") {
    using tarvix::common::SoundManager;
    type.Base<engine::DataAsset>();
    type.Field("buttonClick", &SoundManager::buttonClick)
        .Field("die", &SoundManager::die)
        .Field("win", &SoundManager::win)
        .Field("login", &SoundManager::login)
        .Field("water", &SoundManager::water)
        .Field("ground", &SoundManager::ground)
        .Field("collision", &SoundManager::collision)
        .Field("tick", &SoundManager::tick)
        .Field("start", &SoundManager::start)
        .Field("jumps", &SoundManager::jumps)
        .Field("slices", &SoundManager::slices)
        .Field("backgroundMusic", &SoundManager::backgroundMusic);
}

namespace tarvix::common {

namespace {

/// Stands in when the content has no sound data: an empty asset, so the game goes on silently
/// instead of asking the disk again for every sound. Engine::Reset forgets it, as it forgets
/// everything Resources loaded.
class SilentStandIn final : public engine::EngineSystem {
public:
    SoundManager* Get() {
        if (!asset_) {
            // Registered as a system when the asset is made, so that OnReset is called and can
            // drop it; while the asset exists, further calls skip this.
            engine::Engine::AddSystem(this, 1000);
            asset_ = std::make_unique<SoundManager>();
        }
        return asset_.get();
    }
    // Frees the asset that SoundManager::instance refers to, so the next Instance() tries
    // Resources again.
    void OnReset() override { asset_.reset(); }

private:
    std::unique_ptr<SoundManager> asset_;
};

SilentStandIn& StandIn() {
    // Static because the engine is handed its address in Get and calls it later.
    static SilentStandIn standIn;
    return standIn;
}

} // namespace

SoundManager& SoundManager::Instance() {
    if (SoundManager* live = instance.get()) return *live;
    SoundManager* loaded = engine::Resources::Load<SoundManager>(ResourcePath);
    if (!loaded) {
        engine::Log::Error("SoundManager: no sound data at \"{}\"; the game plays no sounds", ResourcePath);
        loaded = StandIn().Get();
    }
    instance = loaded;
    return *loaded;
}

void SoundManager::PlayOnce(const engine::AudioClipPtr& clip, float volumeScale) {
    if (!clip) return;
    if (SoundController* controller = SoundController::Instance()) controller->PlaySFXClip(clip, volumeScale);
}

void SoundManager::PlayAnyOf(const std::vector<engine::AudioClipPtr>& clips) {
    // An empty list must stop here, since there would be no element to index below. Without a
    // controller no random number is drawn.
    if (clips.empty() || !SoundController::Instance()) return;
    // The draw is used directly as an index, so for three clips Range(0, 3) has to yield 0, 1 or
    // 2. An unset clip in the list can be drawn and then plays nothing.
    PlayOnce(clips[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))], 1.f);
}

void SoundManager::PlaySoundButtonClick() const {
    PlayOnce(buttonClick, 1.f);
}
void SoundManager::PlayJumpSound() const {
    PlayAnyOf(jumps);
}
void SoundManager::PlaySlice() const {
    PlayAnyOf(slices);
}
void SoundManager::PlayGround() const {
    // The scale multiplies the source's own volume: at a source volume of 0.5 this clip plays at
    // 0.35.
    PlayOnce(ground, 0.7f);
}
void SoundManager::PlayWater() const {
    PlayOnce(water, 1.f);
}
void SoundManager::PlayCollision() const {
    PlayOnce(collision, 1.f);
}
void SoundManager::PlayLogin() const {
    PlayOnce(login, 1.f);
}
void SoundManager::PlayStart() const {
    PlayOnce(start, 1.f);
}
void SoundManager::PlayWin() const {
    PlayOnce(win, 1.f);
}
void SoundManager::PlayLose() const {
    PlayOnce(die, 1.f);
}
void SoundManager::PlayTick() const {
    PlayOnce(tick, 1.f);
}

// SoundController::Start calls this once its controller is the instance. The 1.f has no effect, as
// PlayMusicClip ignores its volume.
void SoundManager::PlayBackground() const {
    if (!backgroundMusic) return;
    if (SoundController* controller = SoundController::Instance())
        controller->PlayMusicClip(backgroundMusic, 1.f);
}

} // namespace tarvix::common
