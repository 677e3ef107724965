/*
 * Drives the home scene through its HomeUI and through scripted taps and keys, then checks what
 * the player would notice: labels, coins, shields, the banner, the stored name and whether a match
 * began. A test stores its settings first, calls Load, and lets frames pass so that taps, videos
 * and delays take effect. Load has to come before any look-up by path, which starts from the
 * screen it found. Each Load brings a new screen, so a reference from an earlier one must not be
 * used afterwards.
 */
#include "screens/home/HomeUI.h"
#include "screens/home/Test.h"
#include "screens/settings/YesNoPopup.h"
#include "tests/screens/home/HomeScene.h"

#include "match/presentation/Collector.h"
#include "match/presentation/ItemCollect.h"
#include "match/resources/GameResource.h"
#include "match/resources/MapData.h"

#include "ads/units/Media.h"

#include "framework/settings/Settings.h"

#include "engine/content/SceneFile.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/StartupServices.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <string>

using namespace floatfall;
using engine::ScriptedInput;
using tarvix::common::Settings;

namespace {

using HomeUITest = hometest::HomeScene;

TEST_F(HomeUITest, ShowsTheNextLevelOverItsArenaAndFollowsTheCoins) {
    // In these rows the arena index equals counter / 10: counter 9 shows level 10 and stays in
    // arena 0, counter 10 shows level 11 and moves to arena 1.
    struct Case {
        int counter;
        const char* label;
        std::size_t arena; // index in the game data's arena order
    };
    for (const Case& c :
         {Case{0, "LEVEL 1", 0}, Case{9, "LEVEL 10", 0}, Case{10, "LEVEL 11", 1}, Case{11, "LEVEL 12", 1}}) {
        // Stored before Load, since the screen is expected to show them from its first frame.
        Settings::SetCurrentLevel(c.counter);
        Settings::SetCoin(120);
        HomeUI& screen = Load();
        EXPECT_EQ(screen.level->text, c.label);
        // The label's shadow shows the same number, never the designed "LEVEL 1".
        const engine::Transform* strip = screen.level->transform().parent();
        // Each text under the strip is compared, so a further text with other wording there would
        // fail this loop.
        for (engine::Text* text : strip->gameObject().GetComponentsInChildren<engine::Text>(true))
            EXPECT_EQ(text->text, c.label) << text->gameObject().name();
        // The sky and the camera's clear colour are the next match's arena fog.
        const MapData& map = *GameResource::Instance()->mapDatas[c.arena];
        EXPECT_EQ(GameResource::Instance()->CurrentMapData(), &map) << c.label;
        EXPECT_EQ(engine::Camera::main()->backgroundColor, map.fogColor) << c.label;
        EXPECT_EQ(screen.coin->text, "120");
        Settings::AddCoin(30);
        // No frame runs between adding the coins and this check: the counter has to follow within
        // the AddCoin call.
        EXPECT_EQ(screen.coin->text, "150");
    }
}

TEST_F(HomeUITest, TheAppIsActivatedOnceAtLaunchAndOncePerResumeNeverPerSceneLoad) {
    using engine::sdk::SocialNetwork;
    // Both shipped scenes carry the services; only the first copy of the process survives.
    engine::RegisterSceneFile(1, "Match");
    // Index 1 now stands for the shipped match scene, not the fixture's marker, so MatchStarted
    // says nothing in this test.
    Load();
    Frames(10);
    EXPECT_EQ(SocialNetwork::activationCount(), 1) << "launch";
    engine::SceneManager::LoadSceneImmediate(1);
    Frames(10);
    engine::SceneManager::LoadSceneImmediate(0);
    Frames(10);
    EXPECT_EQ(SocialNetwork::activationCount(), 1) << "launch, match, home";
    // Pausing and resuming count as one activation together, which takes the total from 1 to 2.
    engine::Engine::SendApplicationPause(true);
    engine::Engine::SendApplicationPause(false);
    Frames(1);
    EXPECT_EQ(SocialNetwork::activationCount(), 2) << "one resume";
}

TEST_F(HomeUITest, CoinsAddedHereFlyToTheCoinCounter) {
    Settings::SetCoin(100);
    HomeUI& screen = Load();
    Collector* collector = Collector::Instance();
    ASSERT_NE(collector, nullptr);
    EXPECT_TRUE(collector->itemCollects.empty());
    // Free coins from the shop's video: the figure changes at once and coins fly to it.
    Settings::AddCoin(150);
    EXPECT_EQ(screen.coin->text, "250");
    // Asserted, because the loop over the targets below would pass without checking anything if no
    // coin were flying.
    ASSERT_FALSE(collector->itemCollects.empty());
    // They make for the counter's coin icon and are gone once there.
    const engine::Vector3 counter = screen.coin->transform().parent()->Find("Icon")->position();
    for (const auto& item : collector->itemCollects)
        EXPECT_EQ(item->target, counter);
    // 120 frames are two seconds, the time the coins have to arrive and be removed.
    Frames(120);
    EXPECT_TRUE(collector->itemCollects.empty());
    // Coins spent only change the figure.
    Settings::SpendCoin(50);
    EXPECT_EQ(screen.coin->text, "200");
    EXPECT_TRUE(collector->itemCollects.empty());
}

TEST_F(HomeUITest, TheNameIsStoredAsTypedWithOddCharactersKeptSafe) {
    struct Case {
        std::string typed;
        std::string stored;
    };
    // The first name is cut to 14 characters. The one with a tab and a newline has 16, loses just
    // those two and keeps its last letter, so control characters go before the length is counted.
    // A byte that is not valid UTF-8 becomes the replacement character. Those literals are split
    // because the "b" of "byte" is a hex digit and would otherwise be read into the escape before
    // it.
    const Case cases[] = {
        {"Robert'); DROP TABLE prefs;--", "Robert'); DROP"},
        {"<b>Bold</b>", "<b>Bold</b>"},
        {"\xF0\x9F\x90\xB8 Frog", "\xF0\x9F\x90\xB8 Frog"},
        {"\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7", "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7"},
        {"tab\there\nnewline", "tabherenewline"},
        {"bad\xFF"
         "byte",
         "bad\xEF\xBF\xBD"
         "byte"},
        {"", ""},
    };
    for (const Case& c : cases) {
        HomeUI& screen = Load();
        screen.input->SetText(c.typed);
        // Play stores the name and asks for the match, which is there one frame later.
        screen.Play();
        Frames(1);
        EXPECT_TRUE(MatchStarted());
        EXPECT_EQ(Settings::PlayerName(), c.stored) << c.typed;
        // The next visit shows it again, exactly, and the label never reads it as markup.
        HomeUI& again = Load();
        // Read from the newly loaded screen; `screen` belongs to the scene that the match
        // replaced.
        EXPECT_EQ(again.input->text, c.stored) << c.typed;
        EXPECT_FALSE(again.input->textComponent->richText);
    }
}

TEST_F(HomeUITest, AFreshInstallNamesThePlayerPlayer) {
    // A name that was never stored shows as "Player", whereas one stored as empty stays empty, as
    // the last row of the test above expects.
    EXPECT_EQ(Load().input->text, "Player");
}

TEST_F(HomeUITest, ATapOnTheViewStoresTheNameAndStartsTheMatch) {
    HomeUI& screen = Load();
    screen.input->SetText("Ada");
    Frames(30);
    ScriptedInput::Tap(OpenView);
    Frames(2);
    EXPECT_TRUE(MatchStarted());
    EXPECT_EQ(Settings::PlayerName(), "Ada");
}

TEST_F(HomeUITest, TwoFingersOrATapOnAControlDoNotStartTheMatch) {
    HomeUI& screen = Load();
    Frames(30);
    // Two fingers down together.
    ScriptedInput::Tap(OpenView, 0);
    // No frame runs between the two taps, so both fingers are down in the same one. The first
    // alone would start the match, as the test before this shows.
    ScriptedInput::Tap(OpenView + engine::Vector2(60.f, 0.f), 1);
    Frames(3);
    EXPECT_FALSE(MatchStarted());
    // The settings button opens the settings instead.
    ScriptedInput::Tap(CentreOf("Main/Settings/Face"));
    Frames(3);
    EXPECT_FALSE(MatchStarted());
    EXPECT_NE(Stack().Current(), nullptr);
    // The settings open over the home panel and leave it active, unlike the shop, which hides it.
    EXPECT_TRUE(screen.main->activeSelf());
}

TEST_F(HomeUITest, TheShieldButtonsEarnTheirShieldsForTheNextMatch) {
    HomeUI& screen = Load();
    Frames(30);
    ASSERT_TRUE(Media::RewardedLoaded());
    engine::Transform& avatar = engine::FindGameObject("Avatar")->transform();
    // The avatar has children of its own, so shields are counted as additions to this number.
    const int before = avatar.childCount();
    ScriptedInput::Tap(CentreOf("Main/Shield/Face"));
    Frames(3);
    EXPECT_FALSE(MatchStarted());
    // The video plays to its end; then the shield is held and shown on the character at once.
    Frames(60 * 16);
    // 960 frames are 16 seconds, enough for the video to end and its reward to be granted.
    EXPECT_TRUE(GameResource::Instance()->IsShield());
    EXPECT_FALSE(screen.shield->activeSelf());
    EXPECT_EQ(avatar.childCount(), before + 1);
    screen.ActiveShieldBlade();
    Frames(60 * 16);
    EXPECT_TRUE(GameResource::Instance()->IsShieldBlade());
    EXPECT_FALSE(screen.shieldBlade->activeSelf());
    EXPECT_EQ(avatar.childCount(), before + 2);
    EXPECT_FALSE(MatchStarted());
}

TEST_F(HomeUITest, WithoutAVideoTheShieldOfferSaysSoAndGrantsNothing) {
    // Replaces the fixture's always filled videos, and has to come before the scene loads.
    ConfigureAds("none");
    HomeUI& screen = Load();
    Frames(30);
    screen.ActiveShield();
    Frames(60 * 16);
    auto* notice = dynamic_cast<YesNoPopup*>(Stack().Current());
    // The cast gives null both when nothing is open and when another kind of screen is on top.
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->title->text, "Ads not load!");
    EXPECT_FALSE(GameResource::Instance()->IsShield());
    EXPECT_TRUE(screen.shield->activeSelf());
}

TEST_F(HomeUITest, TheBannerIsAskedForThreeTenthsOfASecondAfterTheStart) {
    Load();
    // With the frame that Load runs this makes 16 frames, about 0.27 s and still short of 0.3 s;
    // the next 30 bring it to about 0.77 s.
    Frames(15);
    EXPECT_FALSE(engine::sdk::AdMediation::ShownBannerStrip());
    Frames(30);
    EXPECT_TRUE(engine::sdk::AdMediation::ShownBannerStrip());
}

TEST_F(HomeUITest, OnFirstLaunchThePrivacyStatementComesFirst) {
    Load(false);
    Frames(30);
    // The statement covers the screen: a tap on the view does not start the match.
    ScriptedInput::Tap(OpenView);
    Frames(3);
    EXPECT_FALSE(MatchStarted());
    engine::FindObjectOfType<PrivacyStatement>()->Accept();
    Frames(30);
    EXPECT_TRUE(PrivacyStatement::Accepted());
    // The same tap that was ignored before now starts the match, so it was the statement that held
    // it back.
    ScriptedInput::Tap(OpenView);
    Frames(3);
    EXPECT_TRUE(MatchStarted());
}

TEST_F(HomeUITest, TheShopHidesTheHomePanelUntilItCloses) {
    HomeUI& screen = Load();
    screen.OpenShop();
    Frames(2);
    EXPECT_FALSE(screen.main->activeSelf());
    Stack().Current()->Dismiss();
    Frames(2);
    EXPECT_TRUE(screen.main->activeSelf());
}

TEST_F(HomeUITest, ShortcutKeysWorkOnlyInDevelopmentBuilds) {
    Load();
    ScriptedInput::TapKey(engine::KeyCode::F7);
    Frames(3);
    // The qualifier is needed: inside a fixture plain `Test` means the googletest base class.
    // Where the keys are off, the counter keeps its initial 0.
    EXPECT_EQ(Settings::CurrentLevel(), floatfall::Test::KeysEnabled() ? 25 : 0);
}

} // namespace
