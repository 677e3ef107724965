#pragma once

#include "screens/results/UIManager.h"
#include "tests/ads/AdsTest.h"
#include "tests/match/support/SmallMatch.h"
#include "tests/screens/settings/FrameStackScene.h"

#include "ads/placements/AdsCenter.h"

#include "match/resources/CharacterData.h"
#include "match/resources/GameResource.h"

#include "framework/frames/StackUI.h"
#include "framework/settings/Settings.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

#include <string>

namespace resultstest {

/// A small match with the result-screen manager, the frame stack and the ad placements, and a home
/// scene that only counts how often it is loaded. Rewarded videos and interstitials always load
/// unless a test configures the ads otherwise.
class ResultMatch : public matchtest::SmallMatchOn<adstest::AdsTest> {
protected:
    /// Coins on the balance before the match; a round figure so that payouts stand out.
    static constexpr int StartCoins = 1000;

    void SetUp() override {
        SmallMatchOn::SetUp();
        homeLoads = 0;
        engine::SceneManager::RegisterScene(0, "Home", [this](engine::Scene&) { ++homeLoads; });
        tarvix::common::Settings::SetCoin(StartCoins);
    }

    /// Builds and starts a match of `bots` bots once every advertisement unit has had time to load.
    void Start(int bots) {
        stack = settingstest::MakeFrameStack();
        engine::GameObject::Create("AdsCenter")->AddComponent<floatfall::AdsCenter>();
        Build(bots, false);
        ui = engine::GameObject::Create("UIManager", &root->gameObject().transform())
                 ->AddComponent<floatfall::UIManager>();
        root->Managers().emplace_back(ui);
        Frames(12);
        root->StartGame();
    }

    /// Ends the started match: a win by the deaths of every bot, or a loss at `position` as the
    /// player's death declares it.
    void Finish(bool win, int position = 0) {
        if (win) {
            for (engine::GameObject* bot : bots)
                Kill(bot);
            return;
        }
        player->GetComponent<floatfall::Character>()->SetPosition(position);
        root->Lose();
    }

    /// Makes the match advance the first elite character not yet earned, as an arena's set-up does.
    floatfall::CharacterData* AdvanceElite() {
        game->currentEliteCharacter = floatfall::GameResource::Instance()->GetCharacterEliteUnlock();
        return game->currentEliteCharacter.get();
    }

    /// The frame on top of the stack as `T`; null when the top is something else.
    template <class T> T* Top() const { return dynamic_cast<T*>(stack->Current()); }

    tarvix::common::StackUI* stack = nullptr;
    floatfall::UIManager* ui = nullptr;
    int homeLoads = 0;
};

} // namespace resultstest
