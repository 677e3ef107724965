/*
 * Drives the shop screen through a loaded home screen and checks what it shows, what it charges
 * and what it unlocks. A test sets coins and character state first, opens the shop, calls the
 * handlers of the shop or of one card, then runs frames and reads the results from the cards, the
 * settings, the event list and the top of the screen stack. Character data is shared through
 * GameResource, so a change made through the fixture is what the open shop sees. Notices and the
 * shop share one stack, so a notice has to be dismissed before the shop is on top again.
 */
#include "screens/shop/ItemCharacterView.h"
#include "screens/shop/ShopCharacterView.h"
#include "screens/shop/ShopTab.h"
#include "screens/shop/ShopUI.h"
#include "screens/settings/YesNoPopup.h"
#include "tests/screens/home/HomeScene.h"

#include "match/resources/CharacterData.h"
#include "match/resources/GameResource.h"

#include "framework/settings/Settings.h"

#include "engine/core/Transform.h"
#include "engine/sdk/AdMediation.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace floatfall;
using tarvix::common::Settings;

namespace {

/// The shop opened from the shipped home screen, as the player opens it.
class Shop : public hometest::HomeScene {
protected:
    // Loads the home screen only when there is none, so a test may call Load first and adjust the
    // characters before opening. Setting home to null beforehand forces a new load.
    ShopUI& Open() {
        if (!home) Load();
        home->OpenShop();
        Frames(2);
        shop = dynamic_cast<ShopUI*>(Stack().Current());
        EXPECT_NE(shop, nullptr);
        return *shop;
    }
    // Clears the pointer as well, so Open must run again before Items or Item is used.
    void Close() {
        shop->Dismiss();
        Frames(2);
        shop = nullptr;
    }
    // Rows that are not character cards fail the cast and are left out. The pointers still belong
    // to the list's rows.
    std::vector<ItemCharacterView*> Items() const {
        std::vector<ItemCharacterView*> items;
        for (const auto& row : shop->shop->Items())
            if (auto* item = dynamic_cast<ItemCharacterView*>(row.get())) items.push_back(item);
        return items;
    }
    // Cards are looked up by the address of the character data, not by name, so the character must
    // have a row in the open shop.
    ItemCharacterView& Item(const std::string& name) const {
        ItemCharacterView* item = shop->shop->GetItem(&Character(name));
        EXPECT_NE(item, nullptr) << name;
        return *item;
    }
    // Returns the shared object itself, so unlocking or using it here changes what the shop works
    // on. An unknown name fails the test and falls back to the first character, which keeps the
    // reference valid.
    static CharacterData& Character(const std::string& name) {
        for (const auto& c : GameResource::Instance()->characterDatas)
            if (c->name == name) return *c;
        ADD_FAILURE() << "no character " << name;
        return *GameResource::Instance()->characterDatas.front();
    }
    // Names come in game data order, so two snapshots can be compared directly.
    static std::vector<std::string> Owned() {
        std::vector<std::string> names;
        for (const auto& c : GameResource::Instance()->characterDatas)
            if (c->Unlocked()) names.push_back(c->name);
        return names;
    }
    /// The message of the notice on top of the stack, or "" when none is open.
    std::string Notice() const {
        // The cast gives null both for an empty stack top and for another kind of screen, so
        // either case reads as no notice.
        auto* popup = dynamic_cast<YesNoPopup*>(Stack().Current());
        return popup ? popup->title->text : std::string();
    }
    /// The rewarded video on screen plays to its end.
    void WatchVideo() { Frames(60 * 16); }

    // Set by Open and cleared by Close; Items and Item read through it.
    ShopUI* shop = nullptr;
};

TEST_F(Shop, ListsTheNormalCharactersThenTheEarnedElitesWithTheirState) {
    Open();
    std::vector<std::string> shown;
    for (ItemCharacterView* item : Items())
        shown.push_back(item->GetCharacterData()->name);
    // Every normal character of the game data, in its order; no elite yet.
    std::vector<std::string> normal;
    // The expected list is built from the data, so adding a normal character does not break the
    // test, while the order is still checked.
    for (const auto& c : GameResource::Instance()->characterDatas)
        if (c->type == CharacterData::Type::Normal) normal.push_back(c->name);
    ASSERT_EQ(normal.front(), "Bean");
    EXPECT_EQ(shown, normal);
    // The starter is owned and in use; the others show the lock and their price.
    EXPECT_TRUE(Item("Bean").tick->activeSelf());
    EXPECT_TRUE(Item("Bean").avatar->sprite == Character("Bean").icon);
    EXPECT_FALSE(Item("Pip").tick->activeSelf());
    EXPECT_TRUE(Item("Pip").avatar->sprite == Item("Pip").lockIcon);
    EXPECT_EQ(Item("Pip").coin->text, "150");
    EXPECT_FALSE(Item("Pip").adsUnlock->activeSelf());
    EXPECT_EQ(shop->freeText->text, "+150");
    EXPECT_EQ(shop->randomCost->text, "500");

    // An earned elite joins the list: its own picture, tinted, with the video button and no lock.
    Close();
    // Earning an elite only makes it available: it gets a card, but still has to be unlocked by
    // its video.
    Character("Titan").UnlockElite();
    Open();
    EXPECT_EQ(Items().size(), normal.size() + 1);
    ItemCharacterView& titan = Item("Titan");
    EXPECT_TRUE(titan.avatar->sprite == Character("Titan").icon);
    EXPECT_EQ(titan.avatar->color, titan.eliteUnlock);
    EXPECT_TRUE(titan.adsUnlock->activeSelf());
}

// Covers a card in each state: in use, owned, for sale, earned elite and unlocked elite. Aurora is
// both earned and unlocked, so its foot must read like any other owned character.
TEST_F(Shop, EachCardFootShowsItsPriceItsVideoOrItsState) {
    Character("Pip").Unlock();
    Character("Bean").Use();
    Character("Titan").UnlockElite();
    Character("Aurora").UnlockElite();
    Character("Aurora").Unlock();
    Open();
    // What the foot of a card shows: "price N", "video" or the state's own words.
    const auto foot = [&](const std::string& name) {
        const ItemCharacterView& item = Item(name);
        // Collects all visible parts instead of stopping at the first, so a card that showed a
        // price and a video together would fail the comparison.
        std::vector<std::string> shown;
        if (item.price->activeSelf()) shown.push_back("price " + item.coin->text);
        if (item.adsUnlock->activeSelf()) shown.push_back("video");
        if (item.owned->activeSelf()) shown.push_back(item.ownedLabel->text);
        return shown;
    };
    using Shown = std::vector<std::string>;
    EXPECT_EQ(foot("Bean"), Shown{"IN USE"}) << "the starter costs 0 and is owned: no price";
    EXPECT_EQ(foot("Pip"), Shown{"OWNED"});
    EXPECT_EQ(foot("Rumble"), Shown{"price 300"});
    EXPECT_EQ(foot("Titan"), Shown{"video"}) << "an elite is never sold for coins";
    EXPECT_EQ(foot("Aurora"), Shown{"OWNED"});
    // Choosing another character moves "IN USE" with the tick.
    Item("Pip").Use();
    EXPECT_EQ(foot("Pip"), Shown{"IN USE"});
    EXPECT_EQ(foot("Bean"), Shown{"OWNED"});
}

// The balances sit on both sides of the 500 cost: 500 leaves 0, 1200 leaves 700, and 499 is
// refused and stays 499.
TEST_F(Shop, RandomBuySpendsExactlyItsCostOrRefusesWithoutSpending) {
    struct Case {
        int balance;
        bool buys;
    };
    for (const Case c : {Case{500, true}, Case{499, false}, Case{1200, true}}) {
        Settings::SetCoin(c.balance);
        ClearEvents();
        // Makes Open load a new home screen for this balance instead of reusing the one from the
        // previous case.
        home = nullptr;
        Open();
        // Taken anew in each case, so only the change made by this one purchase is measured.
        const std::vector<std::string> before = Owned();
        shop->RandomBuy();
        Frames(2);
        const std::vector<std::string> after = Owned();
        if (c.buys) {
            EXPECT_EQ(Settings::Coin(), c.balance - 500);
            ASSERT_EQ(after.size(), before.size() + 1) << c.balance;
            std::string bought;
            // The pick is random, so the bought character is found as the one name missing from
            // the earlier snapshot.
            for (const std::string& name : after)
                if (std::find(before.begin(), before.end(), name) == before.end()) bought = name;
            EXPECT_TRUE(Character(bought).Used());
            EXPECT_TRUE(Item(bought).tick->activeSelf());
            EXPECT_EQ(Events().back(), "skin_unlock hero " + bought + " random_currency");
        } else {
            EXPECT_EQ(Settings::Coin(), c.balance);
            EXPECT_EQ(after, before);
            EXPECT_EQ(Notice(), ShopUI::NotEnoughCoinMessage);
        }
        // Closes whatever is on top, which after a refusal is the notice just checked.
        Stack().Current()->Dismiss();
        Frames(2);
    }
}

TEST_F(Shop, WithEveryCharacterOwnedNeitherRandomUnlockTakesCoinsOrShowsAVideo) {
    Settings::SetCoin(1000);
    Load();
    // Characters that cannot be displayed are left as they are, and both offers must still report
    // that everything is unlocked.
    for (const auto& c : GameResource::Instance()->characterDatas)
        if (c->CanDisplay()) c->SetUnlocked(true);
    Open();
    shop->RandomBuy();
    Frames(2);
    EXPECT_EQ(Notice(), ShopUI::AllUnlockedMessage);
    EXPECT_EQ(Settings::Coin(), 1000);
    Stack().Current()->Dismiss();
    Frames(2);
    // Fetched from the stack again, which also proves that dismissing the notice brought the shop
    // back to the top.
    shop = dynamic_cast<ShopUI*>(Stack().Current());
    ASSERT_NE(shop, nullptr);
    shop->GetSkinFree();
    Frames(2);
    EXPECT_EQ(Notice(), ShopUI::AllUnlockedMessage);
    EXPECT_FALSE(engine::sdk::AdMediation::Shown());
}

// Each case gives the balance and ownership before the purchase and whether it goes through. Pip
// costs 150, so 150 leaves 0 while 149 stays untouched.
TEST_F(Shop, BuyTakesThePriceOnlyFromABalanceThatCoversIt) {
    struct Case {
        const char* name;
        int balance;
        bool owned; // before the purchase
        bool buys;
    };
    const Case cases[] = {
        {"Pip", 150, false, true},   // exactly the price
        {"Pip", 149, false, false},  // one coin short: silent
        {"Pip", 900, true, false},   // owned already: nothing to pay for
        {"Titan", 900, false, false} // an elite comes by video only
    };
    for (const Case& c : cases) {
        Settings::SetCoin(c.balance);
        // Written in both directions because the first case buys Pip and the second needs it
        // unowned again.
        Character(c.name).SetUnlocked(c.owned);
        // Puts Bean back in use, so a tick on the tested card can only come from this purchase.
        Character("Bean").Use();
        // Without being earned, Titan would have no card to call Buy on.
        if (std::string(c.name) == "Titan") Character(c.name).UnlockElite();
        home = nullptr;
        Open();
        Item(c.name).Buy();
        EXPECT_EQ(Settings::Coin(), c.buys ? c.balance - Character(c.name).cost : c.balance)
            << c.name << c.balance;
        EXPECT_EQ(Character(c.name).Unlocked(), c.owned || c.buys) << c.name << c.balance;
        // A purchase also puts the character in use. Owned Pip in the third case gets no tick,
        // since Buy does nothing for it.
        EXPECT_EQ(Item(c.name).tick->activeSelf(), c.buys) << c.name << c.balance;
        EXPECT_EQ(Notice(), "");
    }
}

// The same call is made before and after Rumble is owned: the first must leave Bean in use, the
// second must move the tick without reopening the shop.
TEST_F(Shop, UseMovesTheTickOnlyToAnOwnedCharacter) {
    Open();
    Item("Rumble").Use();
    EXPECT_TRUE(Character("Bean").Used());
    EXPECT_TRUE(Item("Bean").tick->activeSelf());
    Character("Rumble").SetUnlocked(true);
    Item("Rumble").Use();
    EXPECT_TRUE(Character("Rumble").Used());
    EXPECT_TRUE(Item("Rumble").tick->activeSelf());
    EXPECT_FALSE(Item("Bean").tick->activeSelf());
}

TEST_F(Shop, AWatchedVideoPaysTheFreeCoinsOnce) {
    Settings::SetCoin(40);
    Open();
    Frames(30);
    shop->GetCoinFree();
    WatchVideo();
    EXPECT_EQ(Settings::Coin(), 190);
    // The reward is 150, so 40 becomes 190. The extra second would reveal a second payment, which
    // would make it 340.
    Frames(60);
    EXPECT_EQ(Settings::Coin(), 190);
}

TEST_F(Shop, WithoutAVideoTheFreeOffersSayAdsNotLoadAndGrantNothing) {
    ConfigureAds("none");
    Settings::SetCoin(40);
    Open();
    Frames(30);
    const std::vector<std::string> before = Owned();
    shop->GetCoinFree();
    // Runs as long as a real video would, so a reward granted late would also be caught.
    WatchVideo();
    EXPECT_EQ(Notice(), "Ads not load!");
    EXPECT_EQ(Settings::Coin(), 40);
    Stack().Current()->Dismiss();
    Frames(2);
    dynamic_cast<ShopUI*>(Stack().Current())->GetSkinFree();
    WatchVideo();
    EXPECT_EQ(Notice(), "Ads not load!");
    EXPECT_EQ(Owned(), before);
}

TEST_F(Shop, AFreeCharacterVideoUnlocksScrollsToItAndPlaysItsFlourish) {
    // Every character but the last of the list is owned, so the pick is that one, below the view.
    Load();
    // Earning these elites gives them rows after the normal characters, with Aurora at the end of
    // the list.
    for (const char* elite : {"Phantom", "Titan", "Aurora"})
        Character(elite).UnlockElite();
    for (const auto& c : GameResource::Instance()->characterDatas)
        if (c->name != "Aurora") c->SetUnlocked(true);
    Open();
    Frames(30);
    ClearEvents();
    const engine::Rect view = shop->scrollRect->viewport->worldRect();
    // Measured anew on each call, because scrolling moves the card while the viewport rectangle
    // taken above stays the reference.
    const auto centreOfAurora = [&] {
        return Item("Aurora").GetComponent<engine::RectTransform>()->worldRect().center();
    };
    // Y grows upwards here, so a centre below the view's lower edge means the card starts out of
    // sight.
    EXPECT_LT(centreOfAurora().y, view.y);
    shop->GetSkinFree();
    Frames(60 * 15);
    float largest = 0.f;
    // Samples the scale after every single frame, since the peak of the flourish lies between its
    // start and its end, where the scale is 1 again.
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        largest = std::max(largest, Item("Aurora").transform().localScale().x);
    }
    EXPECT_TRUE(Character("Aurora").Unlocked());
    EXPECT_TRUE(Character("Aurora").Used());
    // The list has scrolled the new character into view, and its flourish has played and settled.
    EXPECT_GT(centreOfAurora().y, view.y);
    EXPECT_LT(centreOfAurora().y, view.yMax());
    EXPECT_GT(largest, 1.1f);
    EXPECT_NEAR(Item("Aurora").transform().localScale().x, 1.f, 1e-4f);
    const std::vector<std::string> events = Events();
    // Searched for in the whole list, so other events logged before or after it do not matter.
    EXPECT_NE(std::find(events.begin(), events.end(), "skin_unlock hero Aurora free_random_skin"),
              events.end());
}

TEST_F(Shop, AnEarnedEliteIsUnlockedByItsVideo) {
    Character("Aurora").UnlockElite();
    Open();
    Frames(30);
    Item("Aurora").AdsUnlock();
    WatchVideo();
    EXPECT_TRUE(Character("Aurora").Unlocked());
    EXPECT_TRUE(Character("Aurora").Used());
    EXPECT_FALSE(Item("Aurora").adsUnlock->activeSelf());
    // White means no tint: the elite colour goes away once the character is unlocked.
    EXPECT_EQ(Item("Aurora").avatar->color, engine::Color(1.f, 1.f, 1.f, 1.f));
}

// The limit is the random unlock's cost of 500: 499 hides the badge, one coin more shows it, and
// spending that coin hides it again. No frames run in between, so the badge must react to the coin
// change itself.
TEST_F(Shop, TheBadgeFollowsWhetherARandomUnlockIsAffordable) {
    Settings::SetCoin(499);
    Load();
    engine::GameObject* badge = &home->transform().Find("Main/Shop/Badge")->gameObject();
    EXPECT_FALSE(badge->activeSelf());
    Settings::AddCoin(1);
    EXPECT_TRUE(badge->activeSelf());
    Settings::SpendCoin(1);
    EXPECT_FALSE(badge->activeSelf());
}

TEST_F(Shop, TheTabsShowOnePageAtATime) {
    Open();
    auto* tabs = shop->transform().Find("Panel/Tabs");
    auto* characters = tabs->Find("Characters")->gameObject().GetComponent<ShopTab>();
    auto* coins = tabs->Find("Coins")->gameObject().GetComponent<ShopTab>();
    EXPECT_TRUE(characters->tabView->gameObject().activeSelf());
    EXPECT_FALSE(coins->tabView->gameObject().activeSelf());
    // One click on the coins tab must switch both pages and both button colours, though the other
    // tab is never called.
    coins->OnClick();
    EXPECT_FALSE(characters->tabView->gameObject().activeSelf());
    EXPECT_TRUE(coins->tabView->gameObject().activeSelf());
    EXPECT_EQ(coins->tabButton->color, coins->activeColor);
    EXPECT_EQ(characters->tabButton->color, characters->disableColor);
}

} // namespace
