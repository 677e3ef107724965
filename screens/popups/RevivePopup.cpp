#include "screens/popups/RevivePopup.h"

#include "match/game/Game.h"
#include "match/hits/TakeHit.h"

#include "ads/placements/AdsCenter.h"
#include "ads/units/Media.h"

#include "framework/manager/GameManager.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/ActionRegistry.h"

namespace floatfall {

ENGINE_REGISTER_TYPE(RevivePopup, "RevivePopup") {
    type.Base<tarvix::common::MonoFrame>()
        .Field("bg", &RevivePopup::bg)
        .Field("main", &RevivePopup::main)
        .Field("timeCount", &RevivePopup::timeCount)
        .Field("process", &RevivePopup::process)
        .Field("currentCount", &RevivePopup::currentCount);
}
ENGINE_REGISTER_ACTION(RevivePopup, Revive);
ENGINE_REGISTER_ACTION(RevivePopup, Lose);

namespace {
constexpr float HiddenSeconds = 1.f;
} // namespace

void RevivePopup::OnEnable() {
    if (opened) return;
    opened = true;
    MonoFrame::OnEnable();
}

void RevivePopup::Start() {
    countdown = StartCoroutine(Opening());
}

engine::Routine RevivePopup::Opening() {
    if (bg) bg->SetEnabled(false);
    if (main) main->SetActive(false);
    co_await engine::Wait(HiddenSeconds);
    // The bots play on while the popup is hidden; if they have finished the match meanwhile there is
    // nothing to come back to, and a revived player would stand alone in a match that never ends.
    if (MatchOver()) {
        Lose();
        co_return;
    }
    if (bg) bg->SetEnabled(true);
    if (main) main->SetActive(true);
    engine::Time::SetTimeScale(0.f);
    currentCount = timeCount;
    while (currentCount >= 0.f) {
        if (engine::Image* fill = process.get())
            fill->fillAmount = timeCount > 0.f ? currentCount / timeCount : 0.f;
        co_await engine::NextFrame();
        currentCount -= engine::Time::unscaledDeltaTime();
    }
    Lose();
}

void RevivePopup::Lose() {
    if (tarvix::common::GameManager* root = tarvix::common::GameManager::Instance()) root->Lose();
    OnCloseButtonClicked();
    engine::Time::SetTimeScale(1.f);
}

void RevivePopup::Revive() {
    AdsCenter* ads = AdsCenter::Instance();
    StopCoroutine(countdown);
    // Without the placement component no advertisement can be asked for; the popup stays until
    // the player declines.
    if (!ads) return;
    engine::Ref<RevivePopup> self = this;
    ads->ShowRewardFromButton(Placement, [self] {
        if (RevivePopup* popup = self.get()) popup->Revived();
    });
}

bool RevivePopup::MatchOver() {
    const Game* game = Game::Instance();
    // The player is not among the alive while down: with one bot left, or none, the match is decided.
    return game && game->Alive() <= 1;
}

void RevivePopup::Revived() {
    if (!reviving) reviving = StartCoroutine(ReviveAfterVideo());
}

engine::Routine RevivePopup::ReviveAfterVideo() {
    // The reward comes as the video ends, while it still covers the screen: a match running on
    // under it would cost the player the life just earned before they could see it.
    co_await engine::WaitUntil([] { return !Media::FullscreenShown(); });
    if (MatchOver()) {
        Lose();
        co_return;
    }
    engine::Time::SetTimeScale(1.f);
    OnCloseButtonClicked();
    Game* game = Game::Instance();
    engine::GameObject* player = game ? game->player.get() : nullptr;
    if (TakeHit* hit = player ? player->GetComponent<TakeHit>() : nullptr) hit->Revive();
}

} // namespace floatfall
