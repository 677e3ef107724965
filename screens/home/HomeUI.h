#pragma once

#include "framework/events/EventKey.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <string>

namespace floatfall {

class GameResource;

/// The home screen: LEVEL and the coins over the next arena, the name field, the shield offers, the
/// shop and settings buttons; a single tap outside the controls starts the match.
/// Content: {"$type": "HomeUI", "coin": ..., "level": ..., "main": ..., "input": ..., "shield": ...,
/// "shieldBlade": ...}.
class HomeUI : public engine::Behaviour {
public:
    static inline const std::string ShieldPlacement = "active_shield";
    static inline const std::string ShieldBladePlacement = "active_shield_blade";
    static inline const std::string BannerPlacement = "home";
    /// Build index of the match scene.
    static constexpr int MatchScene = 1;
    /// Seconds (game time) from the start to the banner request.
    static constexpr float BannerDelaySeconds = 0.3f;

    engine::Ref<engine::Text> coin;
    engine::Ref<engine::Text> level;
    /// The home panel, hidden while the shop is open.
    engine::Ref<engine::GameObject> main;
    engine::Ref<engine::InputField> input;
    engine::Ref<engine::GameObject> shield;
    engine::Ref<engine::GameObject> shieldBlade;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    /// Stores the typed name (an empty one as empty) and loads the match scene.
    void Play();
    void OpenShop();
    void OpenSetting();
    /// Offers the bump / blade shield for a rewarded video.
    void ActiveShield();
    void ActiveShieldBlade();
    void OnCoinChanged();
    void OnOpen();
    void OnClose();

private:
    engine::Routine StartRoutine();
    /// Asks for a rewarded video; when it pays, the shield is held for the next match, its button
    /// hides and `earned` tells the preview.
    void OfferShield(const std::string& placement, void (GameResource::*hold)(bool),
                     engine::Ref<engine::GameObject> HomeUI::*button, tarvix::common::EventKey earned);
};

} // namespace floatfall
