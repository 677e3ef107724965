/*
 * Runs the sinking sequence as one coroutine over the platform list, started and stopped by the
 * match events while the component is enabled. Each pass waits, shakes, sinks a platform, checks
 * the characters' footing and rebuilds the navigation mesh. Stopping ends the coroutine at its
 * current wait and does not cancel tweens that have already begun.
 */
#include "match/hazards/PlatformController.h"

#include "match/game/Game.h"
#include "match/hazards/HazardEvents.h"
#include "match/movement/Mover.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"

namespace floatfall {

ENGINE_REGISTER_TYPE(PlatformController, "PlatformController") {
    type.Field("navMeshBuilder", &PlatformController::navMeshBuilder)
        .Field("platforms", &PlatformController::platforms)
        .Field("timeOffset", &PlatformController::timeOffset)
        .Field("timePre", &PlatformController::timePre);
}

namespace {
constexpr float ShakeStrength = 0.08f;
constexpr int ShakeVibrato = 15;
constexpr float ShakeRandomness = 90.f;
constexpr float SunkDepth = -5.f;
constexpr float SinkSeconds = 3.f;
constexpr float RemoveAfterSeconds = 0.5f;

void CheckOnGround(engine::GameObject* character) {
    if (!character) return;
    if (Mover* mover = character->GetComponent<Mover>()) mover->CheckOnGround();
}
} // namespace

void PlatformController::Start() {
    if (engine::NavMeshSurface* builder = navMeshBuilder.get()) builder->BuildNavMesh();
}

void PlatformController::OnEnable() {
    HazardEvents::Subscribe(*this);
}

void PlatformController::OnDisable() {
    HazardEvents::Unsubscribe(*this);
}

void PlatformController::StartGame() {
    StartCoroutine(Run());
}

void PlatformController::StopGame() {
    StopAllCoroutines();
}

void PlatformController::CheckCharactersOnGround() {
    Game* game = Game::Instance();
    if (!game) return;
    // A copy: a falling character may leave the alive list while the list is walked.
    const Game::CharacterList alive = game->characters;
    for (const auto& character : alive)
        CheckOnGround(character.get());
    // The player gets a check of its own, whether or not the list also holds it; the helper
    // ignores a null.
    CheckOnGround(game->player.get());
}

engine::Routine PlatformController::Run() {
    // The list is read again after every wait: content may change it while a platform shakes.
    auto platform = [this](std::size_t i) { return i < platforms.size() ? platforms[i].get() : nullptr; };
    // With timeOffset 10 and timePre 2 a pass takes 12.5 seconds, so the first platform sinks at
    // 12 and the second at 24.5.
    for (std::size_t i = 0; i < platforms.size(); ++i) {
        co_await engine::Wait(timeOffset);
        if (engine::GameObject* p = platform(i))
            engine::Tweens::ShakePosition(p->transform(), timePre, ShakeStrength, ShakeVibrato,
                                          ShakeRandomness, false, true);
        co_await engine::Wait(timePre);
        engine::GameObject* sinking = platform(i);
        // An empty slot has spent both waits by now, so it delays the later platforms by
        // everything but the final half second.
        if (!sinking) continue;
        // The descent is given 3 seconds, but the platform is hidden after 0.5, so just its
        // beginning is seen.
        engine::Tweens::LocalMoveY(sinking->transform(), SunkDepth, SinkSeconds);
        // Has to come before the ground check, which would otherwise still find this platform
        // under the characters.
        if (auto* collider = sinking->GetComponentInChildren<engine::Collider>()) collider->SetEnabled(false);
        CheckCharactersOnGround();
        co_await engine::Wait(RemoveAfterSeconds);
        if (engine::GameObject* sunk = platform(i)) sunk->SetActive(false);
        if (engine::NavMeshSurface* builder = navMeshBuilder.get()) builder->BuildNavMesh();
    }
}

} // namespace floatfall
