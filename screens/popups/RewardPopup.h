#pragma once

#include "framework/frames/MonoFrame.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

#include <vector>

namespace floatfall {

/// Opened from a result screen when the match advanced an elite character: shows the progress
/// toward it as filling slots, or, once complete, the character dancing with an offer to unlock it
/// for a rewarded video. Every way out of it loads the home scene.
/// Content: {"$type": "RewardPopup", "mainC": ..., "fadeC": ..., "itemPrefab": {"ref": ...},
/// "parent": {"ref": ...}, "active": "sprites/...", "avatar": {"ref": ..., "component": "Image"},
/// "process": {"ref": ...}, "getReward": {"ref": ...}, "parentModel": {"ref": ...}}; its buttons
/// call "UnlockCharacter", "Late" and "OnClose".
class RewardPopup : public tarvix::common::MonoFrame {
public:
    /// The advertisement placement of the unlock.
    static constexpr const char* UnlockPlacement = "ads_free_elite_ingame";
    /// The interstitial placement on leaving.
    static constexpr const char* LeavePlacement = "elite_popup";
    /// Game-time seconds before the newest slot fills.
    static constexpr float FillDelaySeconds = 0.6f;
    /// The newest slot grows to this scale and back, each way in PopSeconds.
    static constexpr float PopScale = 1.2f;
    static constexpr float PopSeconds = 0.25f;
    /// Sorting order and layer of the elite model shown over the user interface.
    static constexpr int ModelSortingOrder = 13;
    static constexpr int UiLayer = 5;

    /// Template of one progress slot (an image).
    engine::Ref<engine::GameObject> itemPrefab;
    /// Where the slots are created.
    engine::Ref<engine::GameObject> parent;
    /// The picture of a filled slot.
    engine::Sprite active;
    /// The elite character's icon.
    engine::Ref<engine::Image> avatar;
    /// The progress view.
    engine::Ref<engine::GameObject> process;
    /// The claim view.
    engine::Ref<engine::GameObject> getReward;
    /// Where the character model is shown in the claim view.
    engine::Ref<engine::GameObject> parentModel;
    /// The slot images created this time, in creation order.
    std::vector<engine::Ref<engine::Image>> images;

    void Start() override;
    /// Loads the home scene: closing the popup, or opening anything above it, leads home.
    void OnDisable() override;
    /// The unlock button: the elite character becomes owned and in use once the video is watched.
    void UnlockCharacter();
    /// The later button: the same as Next.
    void Late();
    /// An interstitial when the cooldown allows, then the close.
    void Next();
    /// The close button; does nothing in the claim view.
    void OnClose();

private:
    engine::Routine Opening();
    void ShowProgress();
    void ShowClaim();
    /// E exists and is not yet ready to claim.
    static bool InProgress();
};

} // namespace floatfall
