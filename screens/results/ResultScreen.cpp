/*
 * Shows the coins of a finished match and sends the player on. Start offers either the video
 * button or the plain one. Home closes the screen through Leaving, X3Coin pays the extra coins
 * after the video, and both end in ShowReward, which picks the home scene or the elite popup.
 */
#include "screens/results/ResultScreen.h"

#include "screens/popups/HomeScene.h"
#include "screens/popups/RewardPopup.h"

#include "match/game/Game.h"

#include "ads/placements/AdsCenter.h"
#include "ads/units/Media.h"

#include "framework/frames/StackUI.h"
#include "framework/settings/Settings.h"

#include "engine/core/Reflection.h"
#include "engine/ui/ActionRegistry.h"

#include <string>

namespace floatfall {

ENGINE_REGISTER_TYPE(ResultScreen, "ResultScreen") {
    type.Base<tarvix::common::MonoFrame>()
        .Field("coin", &ResultScreen::coin)
        .Field("currentCoin", &ResultScreen::currentCoin)
        .Field("x3", &ResultScreen::x3)
        .Field("claim", &ResultScreen::claim);
}
// WinUI and LoseUI differ only in their placement name, so they register no fields beyond the
// base's.
ENGINE_REGISTER_TYPE(WinUI, "WinUI") {
    type.Base<ResultScreen>();
}
ENGINE_REGISTER_TYPE(LoseUI, "LoseUI") {
    type.Base<ResultScreen>();
}
ENGINE_REGISTER_ACTION(ResultScreen, Home);
ENGINE_REGISTER_ACTION(ResultScreen, X3Coin);

namespace {

/// The coins the match paid: those of the player's position (1 when there is no match).
int MatchBonus() {
    const Game* game = Game::Instance();
    return game ? game->Bonus() : Game::GetBonus(0);
}

// True whenever the match has an elite set, even a completed one; RewardPopup tells the two cases
// apart.
bool EliteInProgress() {
    const Game* game = Game::Instance();
    return game && game->currentEliteCharacter;
}

} // namespace

void ResultScreen::Start() {
    // Read once, so a video that finishes loading later does not swap the buttons.
    const bool video = Media::RewardedLoaded();
    if (engine::GameObject* button = x3.get()) button->SetActive(video);
    if (engine::GameObject* button = claim.get()) button->SetActive(!video);
    const int bonus = MatchBonus();
    if (engine::Text* label = coin.get()) label->text = std::to_string(3 * bonus);
    if (engine::Text* label = currentCoin.get()) label->text = std::to_string(bonus);
}

void ResultScreen::Home() {
    if (leaving) return;
    leaving = true;
    StartCoroutine(Leaving());
}

engine::Routine ResultScreen::Leaving() {
    AdsCenter* ads = AdsCenter::Instance();
    // With an elite set, the reward popup comes next and asks for its own interstitial on leaving,
    // so none is asked for here.
    if (ads && Media::InterstitialLoaded() && !EliteInProgress()) {
        ads->ShowInter(Placement());
        co_await engine::Wait(InterstitialSeconds);
    }
    OnCloseButtonClicked();
    ShowReward();
}

void ResultScreen::X3Coin() {
    if (leaving) return;
    AdsCenter* ads = AdsCenter::Instance();
    // Without the placement component no video can be asked for; the screen stays as it is.
    if (!ads) return;
    engine::Ref<ResultScreen> self = this;
    // For a bonus of 20 the label promises 60 and this adds 40, the match's own 20 being counted
    // apart. It is worked out now so that the callback needs no Game.
    const int extra = 2 * MatchBonus();
    ads->ShowRewardFromButton(Placement(), [self, extra] {
        // The coins are added even if the screen has gone by then; only the step onward needs it.
        tarvix::common::Settings::AddCoin(extra);
        if (ResultScreen* screen = self.get()) screen->ShowReward();
    });
}

void ResultScreen::ShowReward() {
    if (!EliteInProgress()) {
        LoadHomeScene();
        return;
    }
    if (tarvix::common::StackUI* stack = tarvix::common::StackUI::Instance()) stack->Show<RewardPopup>();
}

} // namespace floatfall
