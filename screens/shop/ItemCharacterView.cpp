#include "screens/shop/ItemCharacterView.h"

#include "match/resources/GameResource.h"

#include "ads/placements/AdsCenter.h"

#include "framework/events/EventDispatcher.h"
#include "framework/settings/PrefStore.h"
#include "framework/settings/Settings.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/ActionRegistry.h"

#include <string>

namespace floatfall {

using tarvix::common::EventDispatcher;
using tarvix::common::EventKey;
using tarvix::common::Settings;

ENGINE_REGISTER_TYPE(ItemCharacterView, "ItemCharacterView") {
    type.Field("avatar", &ItemCharacterView::avatar)
        .Field("coin", &ItemCharacterView::coin)
        .Field("price", &ItemCharacterView::price)
        .Field("owned", &ItemCharacterView::owned)
        .Field("ownedLabel", &ItemCharacterView::ownedLabel)
        .Field("lockIcon", &ItemCharacterView::lockIcon)
        .Field("adsUnlock", &ItemCharacterView::adsUnlock)
        .Field("tick", &ItemCharacterView::tick)
        .Field("particleSystem", &ItemCharacterView::particleSystem)
        .Field("eliteUnlock", &ItemCharacterView::eliteUnlock);
}
ENGINE_REGISTER_ACTION(ItemCharacterView, Buy);
ENGINE_REGISTER_ACTION(ItemCharacterView, Use);
ENGINE_REGISTER_ACTION(ItemCharacterView, AdsUnlock);

namespace {
constexpr float FlourishScale = 1.2f;
constexpr float FlourishSeconds = 0.3f;
const engine::Color White{1.f, 1.f, 1.f, 1.f};
} // namespace

void ItemCharacterView::OnEnable() {
    EventDispatcher& hub = EventDispatcher::Instance();
    hub.AddListener(EventKey::USE_CHARACTER, this, &ItemCharacterView::Refresh);
    hub.AddListener(EventKey::UNLOCK_CHARACTER, this, &ItemCharacterView::Refresh);
}

void ItemCharacterView::OnDisable() {
    EventDispatcher& hub = EventDispatcher::Instance();
    hub.RemoveListener(EventKey::USE_CHARACTER, this, &ItemCharacterView::Refresh);
    hub.RemoveListener(EventKey::UNLOCK_CHARACTER, this, &ItemCharacterView::Refresh);
}

void ItemCharacterView::UpdateUI(tarvix::common::View& owner, engine::Object* data) {
    Item::UpdateUI(owner, data);
    characterData = dynamic_cast<CharacterData*>(data);
    Refresh();
}

void ItemCharacterView::Refresh() {
    const CharacterData* character = characterData;
    if (!character) return;
    const bool owned = character->Unlocked();
    const bool elite = character->type == CharacterData::Type::Elite;
    if (engine::Image* image = avatar.get()) {
        image->sprite = elite || owned ? character->icon : lockIcon;
        image->color = elite && !owned ? eliteUnlock : White;
    }
    if (engine::Text* label = coin.get()) label->text = std::to_string(character->cost);
    // Elite characters are never sold for coins: their foot shows the video that unlocks them.
    if (engine::GameObject* group = price.get()) group->SetActive(!owned && !elite);
    if (engine::GameObject* button = adsUnlock.get())
        button->SetActive(elite && character->UnlockedElite() && !owned);
    if (engine::GameObject* group = this->owned.get()) group->SetActive(owned);
    if (engine::Text* label = ownedLabel.get()) label->text = character->Used() ? InUseText : OwnedText;
    if (engine::GameObject* mark = tick.get()) mark->SetActive(character->Used());
}

void ItemCharacterView::Buy() {
    // A character already owned would cost coins for nothing; elite characters come by video only.
    if (!characterData || characterData->Unlocked() || characterData->type == CharacterData::Type::Elite)
        return;
    tarvix::common::PrefStore::Transaction purchase;
    if (!Settings::SpentCoin(characterData->cost)) return;
    characterData->Unlock();
    purchase.Commit();
    Refresh();
}

void ItemCharacterView::Use() {
    if (!characterData || !characterData->Unlocked()) return;
    characterData->Use();
    Refresh();
}

void ItemCharacterView::AdsUnlock() {
    AdsCenter* ads = AdsCenter::Instance();
    if (!ads || !characterData) return;
    engine::Ref<ItemCharacterView> self = this;
    CharacterData* character = characterData;
    ads->ShowRewardFromButton(AdsUnlockPlacement, [self, character] {
        character->Unlock();
        if (ItemCharacterView* item = self.get()) {
            item->Refresh();
            item->PlayAnimationActive();
        }
    });
}

void ItemCharacterView::PlayAnimationActive() {
    if (engine::ParticleSystem* particles = particleSystem.get()) particles->Play();
    engine::Ref<ItemCharacterView> self = this;
    engine::Tweens::Scale(transform(), FlourishScale, FlourishSeconds)
        .SetEase(engine::Ease::OutBack)
        .OnComplete([self] {
            if (ItemCharacterView* item = self.get())
                engine::Tweens::Scale(item->transform(), 1.f, FlourishSeconds).SetEase(engine::Ease::OutBack);
        });
}

} // namespace floatfall
