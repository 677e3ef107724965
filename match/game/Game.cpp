/*
 * Runs a match from set-up to payout. SetUp loads the arena and bots and opens the waiting room;
 * characters then join the alive list through AddCharacter, and a death goes through
 * RemoveCharacter, which puts the character on the leaderboard and may end the match. StartGame,
 * Win and Lose extend the phases of the base Manager with level, coin and analytics work. Places
 * are stored on the Character components but follow from the leaderboard's order, so the order of
 * deaths matters.
 */
#include "match/game/Game.h"

#include "match/characters/Character.h"
#include "match/characters/CharacterAnimation.h"
#include "match/hits/TakeHit.h"
#include "match/loading/CountDownStart.h"
#include "match/loading/GameLoader.h"
#include "match/loading/UserPoints.h"
#include "match/resources/GameResource.h"

#include "ads/analytics/Analytics.h"

#include "framework/events/EventDispatcher.h"
#include "framework/manager/GameManager.h"
#include "framework/settings/PrefStore.h"
#include "framework/settings/Settings.h"
#include "framework/sound/SoundManager.h"
#include "framework/utilities/Constants.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"

#include <algorithm>

ENGINE_REGISTER_TYPE(floatfall::Game, "Game") {
    using floatfall::Game;
    type.Field("gameLoader", &Game::gameLoader)
        .Field("countDownStart", &Game::countDownStart)
        .Field("characterCaches", &Game::characterCaches)
        .Field("characters", &Game::characters)
        .Field("leaderboard", &Game::leaderboard)
        .Field("player", &Game::player)
        .Field("allPlayer", &Game::allPlayer);
}

namespace floatfall {

using tarvix::common::EventDispatcher;
using tarvix::common::EventKey;
using tarvix::common::GameManager;
using tarvix::common::Settings;
using tarvix::common::SoundManager;

namespace {
constexpr int BotShieldChanceInTen = 2;
} // namespace

Game* Game::Instance() {
    return tarvix::common::ManagerInstance<Game>::Instance();
}

void Game::Start() {
    SetUp();
}

// The order matters: the resource is awakened before its map is read, the arena must exist before
// its spawn points can be used, and allPlayer must be known before a death is ranked. A failed
// check returns before the waiting room starts and before BEGIN is sent.
void Game::SetUp() {
    GameResource* resources = GameResource::Instance();
    if (!resources) return;
    resources->OnAwake();
    mapData = resources->CurrentMapData();
    GameLoader* loader = gameLoader.get();
    if (!mapData || !loader) {
        engine::Log::Error("Game: cannot set the match up without {}",
                           loader ? "an arena" : "a level loader");
        return;
    }
    engine::GameObject* arena = loader->LoadMap(mapData->model.Get());
    UserPoints* userPoints = arena ? arena->GetComponentInChildren<UserPoints>(true) : nullptr;
    if (!userPoints) {
        // Content the match cannot run on: --check-content names it; here the match just never starts.
        engine::Log::Error("Game: the arena \"{}\" has no UserPoints: the match cannot start",
                           mapData->model.path());
        return;
    }
    // A copy goes to the loader, so the arena's own list of points keeps its order.
    std::vector<engine::Ref<engine::GameObject>> points = userPoints->points;
    characterCaches = loader->Load(points);
    if (engine::GameObject* p = player.get(); p && userPoints->playerPoint)
        p->transform().SetPosition(userPoints->playerPoint->transform().position());
    // The player is not among the spawned bots: 7 bots make 8 characters, and the first one out
    // takes place 8.
    allPlayer = static_cast<int>(characterCaches.size()) + 1;

    engine::RenderSettings::fogMode = engine::FogMode::Linear;
    engine::RenderSettings::fogColor = mapData->fogColor;
    engine::RenderSettings::fogStartDistance = mapData->start;
    engine::RenderSettings::fogEndDistance = mapData->end;
    engine::RenderSettings::skybox = mapData->skybox;
    if (engine::Camera* camera = engine::Camera::main()) camera->backgroundColor = mapData->fogColor;

    if (CountDownStart* waitingRoom = countDownStart.get()) waitingRoom->OnStart();

    TakeHit* playerHit = player ? player->GetComponent<TakeHit>() : nullptr;
    // The flag is good for one match: it is cleared even when the player has no TakeHit to receive
    // the shield. The blade shield below works the same way.
    if (resources->IsShield()) {
        if (playerHit) playerHit->RunShield();
        resources->SetIsShield(false);
    }
    if (resources->IsShieldBlade()) {
        if (playerHit) playerHit->ActiveShieldBlade();
        resources->SetIsShieldBlade(false);
    }
    // Fixed before play begins, so RewardCount advances this same elite when the match ends.
    currentEliteCharacter = resources->GetCharacterEliteUnlock();
    EventDispatcher::Instance().Dispatch(EventKey::BEGIN);
}

void Game::StartGame() {
    Manager::StartGame();
    waitingRoomOver = true;
    // Raised before the event is built, so level_start carries the new level number.
    Settings::SetCurrentLevel(Settings::SaturatedSum(Settings::CurrentLevel(), 1));
    playAgainCount += 1;
    ActiveShieldForBot();
    ir::Analytics::LogEvent("level_start", {{"level", Settings::CurrentLevel()}});
    ir::Analytics::SendNow();
    // Every bot was cut down in the waiting room: the one left is the last standing.
    if (characters.size() == 1) StartCoroutine(DecideAfterStart());
}

void Game::Win() {
    Manager::Win();
    // The place must be set before Bonus reads it: place 1 pays 100 coins, while an unranked
    // player would get 1.
    SetPositionOf(player.get(), 1);
    // The coins and the elite progress of one match are written together.
    tarvix::common::PrefStore::Transaction payout;
    Settings::AddCoin(Bonus());
    StopAll();
    SoundManager::Instance().PlayWin();
    RewardCount();
    payout.Commit();
    // After a last-standing win the player is already the final entry, so this keeps the order and
    // only sends the list again.
    AddLeaderBoard(player.get());
    ReportFinish("win");
}

// Bonus reads the place the player received on dying, so that death must be ranked first; third
// place pays 80 coins.
void Game::Lose() {
    Manager::Lose();
    tarvix::common::PrefStore::Transaction payout;
    Settings::AddCoin(Bonus());
    SoundManager::Instance().PlayLose();
    RewardCount();
    payout.Commit();
    ReportFinish("lose");
}

void Game::ReportFinish(const std::string& result) const {
    ir::Analytics::LogEvent(
        "level_finish", {{"level", Settings::CurrentLevel()}, {"position", Position()}, {"result", result}});
    ir::Analytics::SendNow();
}

void Game::AddCharacter(engine::GameObject* c) {
    // Only the player comes back from the dead (the revive); anyone else on the leaderboard died
    // before its own announcement and would stand in the alive list for ever.
    if (c != player.get() && OnLeaderboard(c)) return;
    // Appended before the broadcast, so listeners that read Alive already count the newcomer.
    characters.emplace_back(c);
    EventDispatcher::Instance().Dispatch(EventKey::ADD_CHARACTER);
}

void Game::RemoveCharacter(engine::GameObject* c) {
    // Taken before the erase, so the dying character still counts itself: with three alive it gets
    // place 3. AddLeaderBoard then ranks the whole list again, and that result stands.
    SetPositionOf(c, Alive());
    AddLeaderBoard(c);
    auto it = std::find_if(characters.begin(), characters.end(), [c](const auto& e) { return e.get() == c; });
    // A bot that died before announcing itself is not in the list, yet it is on the leaderboard by
    // now, which is what makes AddCharacter turn it away later.
    if (it != characters.end()) characters.erase(it);
    // While the waiting room fills, the player may be the only one revealed and alive: that is
    // not the last one standing, and ranking it would list the player as finished while playing.
    if (waitingRoomOver && characters.size() == 1) LastStanding();
    EventDispatcher::Instance().Dispatch(EventKey::CHARACTER_DIE);
}

// Needs a non-empty alive list, which both callers ensure by testing for exactly one. The win goes
// through the root manager rather than straight to Game::Win.
void Game::LastStanding() {
    engine::GameObject* survivor = characters.front().get();
    SetPositionOf(survivor, 1);
    AddLeaderBoard(survivor);
    StopAll();
    if (survivor && survivor == player.get())
        if (GameManager* root = GameManager::Instance()) root->Win();
}

engine::Routine Game::DecideAfterStart() {
    // The root manager counts the match as playing only once every manager has started, and a
    // win before that would be ignored.
    co_await engine::NextFrame();
    // Tested again because the alive list may have changed during the frame that was waited for.
    if (characters.size() == 1) LastStanding();
}

bool Game::OnLeaderboard(const engine::GameObject* c) const {
    return std::any_of(leaderboard.begin(), leaderboard.end(), [c](const auto& e) { return e.get() == c; });
}

// Entry i gets place allPlayer - i. With four characters, the order A, player, B gives places 4,
// 3, 2. If the revived player dies again, the old entry is removed first, so the order becomes A,
// B, player and B moves from place 2 to 3.
void Game::AddLeaderBoard(engine::GameObject* c) {
    auto it =
        std::find_if(leaderboard.begin(), leaderboard.end(), [c](const auto& e) { return e.get() == c; });
    if (it != leaderboard.end()) leaderboard.erase(it);
    leaderboard.emplace_back(c);
    for (std::size_t i = 0; i < leaderboard.size(); ++i)
        SetPositionOf(leaderboard[i].get(), allPlayer - static_cast<int>(i));
    // The payload points at the live list, not at a snapshot, so its contents change with later
    // deaths.
    EventDispatcher::Instance().Dispatch(EventKey::ADD_LEADERBOARD,
                                         static_cast<const CharacterList*>(&leaderboard));
}

// The player is handled apart from the loop because a dead player is no longer in the alive list.
void Game::StopAll() {
    for (const auto& c : characters) {
        if (!c) continue;
        if (auto* agent = c->GetComponent<engine::NavMeshAgent>()) agent->SetEnabled(false);
        Celebrate(c.get());
    }
    Celebrate(player.get());
}

void Game::Celebrate(engine::GameObject* c) {
    if (!c) return;
    if (auto* animation = c->GetComponent<CharacterAnimation>()) {
        animation->SetTrigger("WinTrigger");
        animation->SetFloat("Win", engine::Random::Range(0.f, 1.f));
    }
}

// Collects the candidates first, so each living bot has the same chance and the player is never
// drawn.
engine::GameObject* Game::RandomAliveBot() const {
    std::vector<engine::GameObject*> bots;
    for (const auto& c : characters)
        if (c && c.get() != player.get()) bots.push_back(c.get());
    if (bots.empty()) return nullptr;
    return bots[engine::Random::Range(0, static_cast<int>(bots.size()))];
}

void Game::ActiveShieldForBot() {
    // The draw gives 0 to 9, and only 0 and 1 pass.
    if (engine::Random::Range(0, 10) >= BotShieldChanceInTen) return;
    if (engine::GameObject* bot = RandomAliveBot())
        if (auto* hit = bot->GetComponent<TakeHit>()) hit->RunShield();
}

void Game::ActiveShieldBladeForBot() {
    if (engine::Random::Range(0, 10) >= BotShieldChanceInTen) return;
    if (engine::GameObject* bot = RandomAliveBot())
        if (auto* hit = bot->GetComponent<TakeHit>()) hit->ActiveShieldBlade();
}

// Without an elite to advance, nothing is counted. Otherwise the match adds one, and on reaching
// RewardMax the elite is unlocked and the count returns to 0 for the next one.
void Game::RewardCount() {
    CharacterData* elite = currentEliteCharacter.get();
    if (!elite) return;
    // Killed between the unlock and the reset, the next match would earn another elite at once.
    tarvix::common::PrefStore::Transaction progress;
    Settings::SetRewardCount(Settings::SaturatedSum(Settings::RewardCount(), 1));
    if (Settings::RewardCount() >= tarvix::common::Constants::RewardMax) {
        elite->UnlockElite();
        Settings::SetRewardCount(0);
    }
    progress.Commit();
}

int Game::Position() const {
    const Character* c = player ? player->GetComponent<Character>() : nullptr;
    return c ? c->Position() : 0;
}

// One character left is not enough by itself: after a win the state is not Lose, so this stays
// false.
bool Game::IsStop() const {
    const GameManager* root = GameManager::Instance();
    return characters.size() <= 1 && root && root->IsState(tarvix::common::GameState::Lose);
}

int Game::GetBonus(int position) {
    // Place 1 pays 100 and place 8 pays 30; place 0, meaning unranked, and places from 9 up pay 1.
    if (position < 1 || position > 8) return 1;
    return 110 - 10 * position;
}

void Game::SetPositionOf(engine::GameObject* c, int position) {
    if (!c) return;
    if (auto* character = c->GetComponent<Character>()) character->SetPosition(position);
}

} // namespace floatfall
