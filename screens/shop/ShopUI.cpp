#include "screens/shop/ShopUI.h"

#include "screens/shop/ItemCharacterView.h"
#include "screens/shop/ShopCharacterView.h"

#include "screens/settings/YesNoPopup.h"

#include "match/resources/GameResource.h"

#include "ads/analytics/Analytics.h"
#include "ads/placements/AdsCenter.h"

#include "framework/events/EventDispatcher.h"
#include "framework/settings/PrefStore.h"
#include "framework/settings/Settings.h"
#include "framework/utilities/Constants.h"
#include "framework/utilities/UIExtensions.h"

#include "engine/core/Reflection.h"
#include "engine/ui/ActionRegistry.h"
#include "engine/ui/RectTransform.h"

namespace floatfall {

using tarvix::common::Constants;
using tarvix::common::EventDispatcher;
using tarvix::common::EventKey;
using tarvix::common::Settings;

ENGINE_REGISTER_TYPE(ShopUI, "ShopUI") {
    type.Base<tarvix::common::MonoFrame>()
        .Field("freeText", &ShopUI::freeText)
        .Field("randomCost", &ShopUI::randomCost)
        .Field("shop", &ShopUI::shop);
}
ENGINE_REGISTER_ACTION(ShopUI, GetCoinFree);
ENGINE_REGISTER_ACTION(ShopUI, GetSkinFree);
ENGINE_REGISTER_ACTION(ShopUI, RandomBuy);

void ShopUI::Start() {
    if (engine::Text* label = freeText.get())
        label->text = std::string("+").append(std::to_string(Constants::CoinFree));
    if (engine::Text* label = randomCost.get()) label->text = std::to_string(Constants::RandomCost);
    scrollRect = gameObject().GetComponentInChildren<engine::ScrollRect>(true);
}

void ShopUI::OnEnable() {
    MonoFrame::OnEnable();
    EventDispatcher::Instance().Dispatch(EventKey::OPEN_SHOP);
}

void ShopUI::OnDisable() {
    EventDispatcher::Instance().Dispatch(EventKey::CLOSE_SHOP);
}

void ShopUI::GetCoinFree() {
    if (AdsCenter* ads = AdsCenter::Instance())
        ads->ShowRewardFromButton(CoinFreePlacement, [] { Settings::AddCoin(Constants::CoinFree); });
}

void ShopUI::GetSkinFree() {
    GameResource* resources = GameResource::Instance();
    CharacterData* picked = resources ? resources->RandomCharacterUnlock() : nullptr;
    if (!picked) {
        YesNoPopup::Notice(AllUnlockedMessage);
        return;
    }
    AdsCenter* ads = AdsCenter::Instance();
    if (!ads) return;
    engine::Ref<ShopUI> self = this;
    ads->ShowRewardFromButton(SkinFreePlacement, [self, picked] {
        if (ShopUI* frame = self.get())
            frame->Unlocked(*picked, SkinFreePlacement);
        else
            picked->Unlock();
    });
}

void ShopUI::RandomBuy() {
    GameResource* resources = GameResource::Instance();
    CharacterData* picked = resources ? resources->RandomCharacterUnlock() : nullptr;
    if (!picked) {
        YesNoPopup::Notice(AllUnlockedMessage);
        return;
    }
    if (Settings::Coin() < Constants::RandomCost) {
        YesNoPopup::Notice(NotEnoughCoinMessage);
        return;
    }
    // The coins and the character they buy reach the store in one transaction.
    tarvix::common::PrefStore::Transaction purchase;
    Settings::SpendCoin(Constants::RandomCost);
    Unlocked(*picked, "random_currency");
    purchase.Commit();
}

void ShopUI::Unlocked(CharacterData& character, const std::string& unlockType) {
    character.Unlock();
    if (ShopCharacterView* list = shop.get()) list->Generate();
    StopAllCoroutines();
    StartCoroutine(ScrollTo(&character));
    ir::Analytics::LogEvent(
        "skin_unlock", {{"skin_type", "hero"}, {"skin_name", character.name}, {"unlock_type", unlockType}});
}

engine::Routine ShopUI::ScrollTo(CharacterData* character) {
    co_await engine::NextFrame();
    ShopCharacterView* list = shop.get();
    ItemCharacterView* item = list ? list->GetItem(character) : nullptr;
    if (!item) co_return;
    engine::Ref<ItemCharacterView> target = item;
    co_await tarvix::common::UIExtensions::ScrollToCenterSmooth(
        scrollRect,
        engine::Ref<engine::RectTransform>(item->gameObject().GetComponent<engine::RectTransform>()),
        ScrollSpeed);
    if (ItemCharacterView* shown = target.get()) shown->PlayAnimationActive();
}

} // namespace floatfall
