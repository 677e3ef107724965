#pragma once

#include "framework/frames/MonoFrame.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

#include <string>

namespace floatfall {

/// A result screen: shows the coins the match paid, offers to triple them for a rewarded video,
/// and on leaving may show an interstitial before it goes home or to the elite reward popup.
/// Content: {"$type": "WinUI" or "LoseUI", "mainC": ..., "fadeC": ..., "coin": {"ref": ...,
/// "component": "Text"}, "currentCoin": {...}, "x3": {"ref": ...}, "claim": {"ref": ...}}; its
/// buttons call "Home" and "X3Coin".
class ResultScreen : public tarvix::common::MonoFrame {
public:
    /// Game-time seconds left for an interstitial to take the screen before this one closes.
    static constexpr float InterstitialSeconds = 0.3f;

    /// The tripled amount.
    engine::Ref<engine::Text> coin;
    /// The amount the match paid.
    engine::Ref<engine::Text> currentCoin;
    /// Holds the button that triples the coins for a video; shown only with a video loaded.
    engine::Ref<engine::GameObject> x3;
    /// Holds the plain continue button; shown only with no video loaded.
    engine::Ref<engine::GameObject> claim;

    /// The advertisement placement of this screen ("win", "lose").
    virtual const char* Placement() const = 0;

    void Start() override;
    /// Leaves: an interstitial when one may show, then the close, then ShowReward. Only the first
    /// call leaves; the screen's buttons do nothing after it.
    void Home();
    /// The rewarded bonus: twice the match's coins more once the video is watched. Nothing once
    /// the screen is leaving.
    void X3Coin();
    /// Goes on: to the elite reward popup when the match advanced an elite, else home.
    void ShowReward();

private:
    engine::Routine Leaving();

    // Two fingers can press the way out and the triple offer in the same frame; the first wins.
    bool leaving = false;
};

/// The screen after a win.
class WinUI final : public ResultScreen {
public:
    const char* Placement() const override { return "win"; }
};

/// The screen after a loss.
class LoseUI final : public ResultScreen {
public:
    const char* Placement() const override { return "lose"; }
};

} // namespace floatfall
