#include "app/MatchPreview.h"

#include "screens/popups/RateMePopup.h"
#include "screens/popups/RewardPopup.h"
#include "screens/results/ResultScreen.h"

#include "match/game/Game.h"
#include "match/hits/TakeHit.h"
#include "match/resources/GameResource.h"

#include "framework/frames/StackUI.h"
#include "framework/manager/GameManager.h"
#include "framework/settings/Settings.h"

#include "engine/content/SceneFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/sdk/AdConfig.h"
#include "engine/sdk/AdMediation.h"

#include <algorithm>
#include <vector>

namespace floatfall {
namespace {

using tarvix::common::GameManager;
using tarvix::common::GameState;
using tarvix::common::Settings;

void ConfigureAds(const char* words) {
    std::string unused;
    engine::sdk::AdMediation::Configure(*engine::sdk::AdConfig::Parse(words, unused), 1u, true);
}

/// A death as a weapon deals it.
void Kill(engine::GameObject* character) {
    if (auto* hit = character->GetComponent<TakeHit>()) hit->Die();
    character->SetActive(false);
}

/// Plays the previewed ending once the waiting room has started the match.
class MatchPreviewDirector : public engine::Behaviour {
public:
    std::string what;

    void Start() override { StartCoroutine(Play()); }

private:
    engine::Routine Play() {
        co_await engine::WaitUntil([] {
            const GameManager* root = GameManager::Instance();
            return root && root->IsState(GameState::Playing);
        });
        // Let the arena run a moment so the picture is not the first frame of the match.
        co_await engine::Wait(1.f);
        Game* game = Game::Instance();
        std::vector<engine::GameObject*> bots;
        for (const auto& c : game->characters)
            if (c && c != game->player) bots.push_back(c.get());
        if (what == "Match") {
            for (std::size_t i = 0; i < std::min<std::size_t>(3, bots.size()); ++i)
                Kill(bots[i]);
            co_return;
        }
        if (what == "LoseUI" || what == "RateMePopup") {
            // With two rivals left the death offers no revive: the match is lost at once.
            for (std::size_t i = 0; i + 2 < bots.size(); ++i)
                Kill(bots[i]);
            Kill(game->player.get());
            if (what != "RateMePopup") co_return;
            co_await engine::Wait(1.5f);
            if (auto* stack = tarvix::common::StackUI::Instance())
                if (auto* popup = dynamic_cast<RateMePopup*>(stack->Current())) popup->SetStar(3);
            co_return;
        }
        for (engine::GameObject* bot : bots)
            Kill(bot);
        if (what == "WinUI") co_return;
        co_await engine::Wait(1.5f);
        auto* stack = tarvix::common::StackUI::Instance();
        if (auto* screen = stack ? dynamic_cast<ResultScreen*>(stack->Current()) : nullptr) screen->Home();
        if (what != "RewardUnlock") co_return;
        co_await engine::Wait(1.f);
        if (auto* popup = stack ? dynamic_cast<RewardPopup*>(stack->Current()) : nullptr)
            popup->UnlockCharacter();
    }
};

} // namespace

std::vector<std::string> MatchPreviewNames() {
    return {"Match", "WinUI", "LoseUI", "RateMePopup", "RewardPopup", "RewardClaim", "RewardUnlock"};
}

void RegisterMatchPreview(const std::string& name) {
    engine::SceneManager::RegisterScene(0, "Match preview", [name](engine::Scene& scene) {
        ConfigureAds("always");
        Settings::SetCoin(1250);
        // A crowded arena for the running match; the level that asks for a rating for its popup.
        Settings::SetCurrentLevel(name == "Match" ? 5 : name == "RateMePopup" ? 9 : 2);
        Settings::SetRateCount(0);
        Settings::SetRated(false);
        Settings::SetRewardCount(name == "RewardPopup" ? 2 : name.rfind("Reward", 0) == 0 ? 4 : 0);
        // The player stands on the blades' ring: a blade shield taken at home keeps it in the running
        // match of the picture when the first blade comes round.
        if (name == "Match")
            if (GameResource* resources = GameResource::Instance()) resources->SetIsShieldBlade(true);
        engine::LoadSceneFile(scene, "Match");
        engine::GameObject::Create("Preview")->AddComponent<MatchPreviewDirector>()->what = name;
    });
}

} // namespace floatfall
