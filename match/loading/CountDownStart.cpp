/*
 * Runs the waiting room as a single coroutine. OnStart() shuffles the match controller's own bot
 * list in place, and WaitingRoom() then reveals the bots in that order, updates the counter and
 * finally starts the match. The shuffle has to come first because the routine works on a copy of
 * the list. The label, the smoke and the tutorial panel are each optional, and a missing one does
 * not hold up the start.
 */
#include "match/loading/CountDownStart.h"

#include "match/game/Game.h"

#include "framework/manager/GameManager.h"
#include "framework/sound/SoundManager.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

ENGINE_REGISTER_TYPE(floatfall::CountDownStart, "CountDownStart") {
    using floatfall::CountDownStart;
    type.Field("waiting", &CountDownStart::waiting)
        .Field("smoke", &CountDownStart::smoke)
        .Field("tutorial", &CountDownStart::tutorial);
}

namespace floatfall {

namespace {
constexpr float SmokeScale = 2.f;
constexpr float TutorialHiddenY = -2000.f;
constexpr float PopSeconds = 0.3f;
} // namespace

std::string CountDownStart::WaitingText(int arrived, int total) {
    return "WAITING FOR PLAYERS \n<size=90>(" + std::to_string(arrived) + "/" + std::to_string(total) +
           ")</size>";
}

void CountDownStart::OnStart() {
    if (Game* game = Game::Instance()) Shuffle(game->characterCaches);
    StartCoroutine(WaitingRoom());
}

engine::Routine CountDownStart::WaitingRoom() {
    if (waiting) waiting->gameObject().SetActive(true);
    if (tutorial) tutorial->SetActive(true);
    Game* game = Game::Instance();
    // A copy: the list is walked across waits, and revealing a bot must not change what is walked.
    const Game::CharacterList bots = game ? game->characterCaches : Game::CharacterList{};
    // The extra one is the player, who counts as already arrived: with 3 bots the total is 4, and
    // the bot at index 0 makes the counter read 2/4.
    const int total = static_cast<int>(bots.size()) + 1;
    for (std::size_t i = 0; i < bots.size(); ++i) {
        co_await engine::Wait(engine::Random::Range(0.1f, 0.6f));
        engine::GameObject* bot = bots[i].get();
        // A bot that is gone has still cost its wait, and the counter skips its number because the
        // text comes from the index: with the second of 3 bots missing it goes from 2/4 to 4/4.
        if (!bot) continue;
        bot->SetActive(true);
        tarvix::common::SoundManager::Instance().PlayLogin();
        if (const engine::GameObject* effect = smoke.Get()) {
            engine::GameObject* puff =
                engine::Instantiate(*effect, bot->transform().position(), effect->transform().rotation());
            puff->transform().SetLocalScale(engine::Vector3(SmokeScale));
        }
        if (engine::Text* label = waiting.get()) {
            label->text = WaitingText(static_cast<int>(i) + 2, total);
            // Enlarged at once and then tweened back to normal size, so the counter pops at each
            // arrival.
            label->transform().SetLocalScale(engine::Vector3(1.1f));
            engine::Tweens::Scale(label->transform(), engine::Vector3(1.f), PopSeconds);
        }
    }
    co_await engine::Wait(0.1f);
    if (waiting) waiting->gameObject().SetActive(false);
    tarvix::common::SoundManager::Instance().PlayStart();
    // A bot's EnemyMover subscribes to the match-start event in OnEnable(), so the bots have to be
    // shown before this call.
    if (tarvix::common::GameManager* root = tarvix::common::GameManager::Instance()) root->StartGame();
    if (engine::GameObject* panel = tutorial.get()) {
        // The slide outlasts this routine, so the callback holds its own reference instead of
        // `this` and checks it in case the panel is gone by then.
        engine::Ref<engine::GameObject> kept = panel;
        engine::Tweens::LocalMoveY(panel->transform(), TutorialHiddenY, PopSeconds)
            .SetEase(engine::Ease::InBack)
            .OnComplete([kept] {
                if (kept) kept->SetActive(false);
            });
    }
    // Hiding the waiting room ends this routine, so it comes last.
    gameObject().SetActive(false);
}

} // namespace floatfall
