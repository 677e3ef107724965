#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/content/DataAsset.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace tarvix::common {

/// Every sound clip of the game, as the data asset "SoundManager" lists them. Its play operations
/// are the only way gameplay and screens make sound: each plays one clip once on the sound
/// controller's effects source, and does nothing while there is no controller (or no clip set).
/// Content: {"$type": "SoundManager", "buttonClick": "sounds/buttonClick", ..., "jumps": [...]}.
class SoundManager : public engine::DataAsset {
public:
    static inline const std::string ResourcePath = "SoundManager";

    /// The asset loaded from "SoundManager" on first use (again after Engine::Reset). When there is
    /// none, an empty one that plays nothing, with one error in the log.
    static SoundManager& Instance();

    engine::AudioClipPtr buttonClick;
    engine::AudioClipPtr die;
    engine::AudioClipPtr win;
    engine::AudioClipPtr login;
    engine::AudioClipPtr water;
    engine::AudioClipPtr ground;
    engine::AudioClipPtr collision;
    engine::AudioClipPtr tick;
    engine::AudioClipPtr start;
    std::vector<engine::AudioClipPtr> jumps;
    std::vector<engine::AudioClipPtr> slices;
    engine::AudioClipPtr backgroundMusic;

    void PlaySoundButtonClick() const;
    /// One of `jumps`, drawn uniformly; nothing when the list is empty.
    void PlayJumpSound() const;
    /// One of `slices`, drawn uniformly; nothing when the list is empty.
    void PlaySlice() const;
    /// At 0.7 of the effects source's volume.
    void PlayGround() const;
    void PlayWater() const;
    void PlayCollision() const;
    void PlayLogin() const;
    void PlayStart() const;
    void PlayWin() const;
    /// The `die` clip.
    void PlayLose() const;
    void PlayTick() const;
    /// Starts `backgroundMusic` on the controller's music source.
    void PlayBackground() const;

private:
    static void PlayOnce(const engine::AudioClipPtr& clip, float volumeScale);
    static void PlayAnyOf(const std::vector<engine::AudioClipPtr>& clips);

    static inline engine::Ref<SoundManager> instance;
};

} // namespace tarvix::common
