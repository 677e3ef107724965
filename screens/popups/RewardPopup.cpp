/*
 * Shows how far the match's elite character has come, and lets the player unlock it once it is
 * complete. Start runs Opening, which reads the elite from the running Game and the saved reward
 * count, then builds either the slot view or the claim view. The leave buttons go through Next,
 * which only closes the popup; the trip home then happens in OnDisable. The unlock path loads the
 * home scene itself, after the video.
 */
#include "screens/popups/RewardPopup.h"

#include "screens/popups/HomeScene.h"

#include "match/game/Game.h"
#include "match/resources/CharacterData.h"

#include "ads/placements/AdsCenter.h"

#include "framework/settings/Settings.h"
#include "framework/utilities/Constants.h"

#include "engine/animation/Animator.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/ActionRegistry.h"

namespace floatfall {

// The images list is not registered because ShowProgress fills it at run time.
ENGINE_REGISTER_TYPE(RewardPopup, "RewardPopup") {
    type.Base<tarvix::common::MonoFrame>()
        .Field("itemPrefab", &RewardPopup::itemPrefab)
        .Field("parent", &RewardPopup::parent)
        .Field("active", &RewardPopup::active)
        .Field("avatar", &RewardPopup::avatar)
        .Field("process", &RewardPopup::process)
        .Field("getReward", &RewardPopup::getReward)
        .Field("parentModel", &RewardPopup::parentModel);
}
// Next is not registered as an action; buttons reach it through Late or OnClose.
ENGINE_REGISTER_ACTION(RewardPopup, UnlockCharacter);
ENGINE_REGISTER_ACTION(RewardPopup, Late);
ENGINE_REGISTER_ACTION(RewardPopup, OnClose);

namespace {

// Null both without a match and when the match has no elite, so callers need only one test.
CharacterData* Elite() {
    Game* game = Game::Instance();
    return game ? game->currentEliteCharacter.get() : nullptr;
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool value) {
    if (engine::GameObject* o = object.get()) o->SetActive(value);
}

} // namespace

// Also false when there is no elite at all, so OnClose then does nothing, just as in the claim
// view.
bool RewardPopup::InProgress() {
    const CharacterData* elite = Elite();
    return elite && !elite->UnlockedElite();
}

void RewardPopup::Start() {
    StartCoroutine(Opening());
}

// The claim view needs two things: an elite that is already complete and a saved count of 0. With
// no elite, neither view is touched.
engine::Routine RewardPopup::Opening() {
    const CharacterData* elite = Elite();
    const int count = tarvix::common::Settings::RewardCount();
    if (InProgress()) {
        ShowProgress();
        if (count <= 0) co_return;
        // ShowProgress creates RewardMax slots, or none when the template or holder is missing.
        // The clamp keeps the indexes below inside the list whatever count is stored.
        const int filled = std::min(count, static_cast<int>(images.size()));
        // The slots earned earlier are filled at once and the newest is held back: with filled at
        // 3, slots 0 and 1 change here and slot 2 only after the delay.
        for (int i = 0; i < filled - 1; ++i)
            if (engine::Image* slot = images[i].get()) slot->sprite = active;
        co_await engine::Wait(FillDelaySeconds);
        // With no slots filled is 0, and the index would be -1 without this test.
        engine::Image* newest = filled > 0 ? images[filled - 1].get() : nullptr;
        if (!newest) co_return;
        newest->sprite = active;
        engine::Transform& pop = newest->gameObject().transform();
        engine::Tweens::CreateSequence()
            .Append(engine::Tweens::Scale(pop, PopScale, PopSeconds))
            .Append(engine::Tweens::Scale(pop, 1.f, PopSeconds));
    } else if (elite && count == 0) {
        ShowClaim();
    }
}

void RewardPopup::ShowProgress() {
    SetActive(process, true);
    SetActive(getReward, false);
    // Elite() is used untested because Opening calls this method only after InProgress has found
    // an elite.
    if (engine::Image* icon = avatar.get()) icon->sprite = Elite()->icon;
    engine::GameObject* slot = itemPrefab.get();
    engine::GameObject* holder = parent.get();
    if (!slot || !holder) return;
    // Opening relies on the order of this loop: the slot at index i stands for reward i + 1.
    for (int i = 0; i < tarvix::common::Constants::RewardMax; ++i) {
        engine::GameObject* copy = engine::Instantiate(*slot, &holder->transform());
        // Makes the slot visible even if the template itself is kept inactive.
        copy->SetActive(true);
        images.emplace_back(copy->GetComponent<engine::Image>());
    }
}

// Opening has checked that the elite exists before calling this. Without an anchor or a model, the
// view still opens with its icon and button.
void RewardPopup::ShowClaim() {
    CharacterData* elite = Elite();
    SetActive(process, false);
    SetActive(getReward, true);
    if (engine::Image* icon = avatar.get()) icon->sprite = elite->icon;
    engine::GameObject* anchor = parentModel.get();
    engine::GameObject* original = elite->model.Get();
    if (!anchor || !original) return;
    engine::GameObject* model = engine::Instantiate(*original, &anchor->transform());
    model->transform().SetLocalPosition({0.f, 0.f, 0.f});
    if (auto* animator = model->GetComponentInChildren<engine::Animator>())
        animator->SetTrigger("WinTrigger");
    if (auto* skin = model->GetComponentInChildren<engine::MeshRenderer>()) {
        skin->sortingOrder = ModelSortingOrder;
        skin->gameObject().SetLayer(UiLayer);
    }
}

void RewardPopup::OnDisable() {
    // The home scene's own load tears this popup down too; that needs no second load.
    if (!engine::SceneManager::unloading()) LoadHomeScene();
}

void RewardPopup::UnlockCharacter() {
    AdsCenter* ads = AdsCenter::Instance();
    if (!ads) return;
    // The callback captures nothing and looks the elite up again, so it works whether or not this
    // popup still exists when the reward arrives.
    ads->ShowRewardFromButton(UnlockPlacement, [] {
        if (CharacterData* elite = Elite()) elite->Unlock();
        LoadHomeScene();
    });
}

void RewardPopup::Late() {
    Next();
}

void RewardPopup::Next() {
    // The interstitial is asked for before the close, because the close leads to the scene change
    // in OnDisable.
    if (AdsCenter* ads = AdsCenter::Instance()) ads->ShowInter(LeavePlacement);
    OnCloseButtonClicked();
}

void RewardPopup::OnClose() {
    if (InProgress()) Next();
}

} // namespace floatfall
