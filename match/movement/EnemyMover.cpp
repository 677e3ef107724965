/*
 * Drives a bot's wandering with one endless coroutine, started by the match-start event and paced
 * by HasEndMove(). Each round waits, picks a target through RandomAgent(), switches the animation,
 * waits for arrival and goes idle. The subscription follows enabling and disabling, so a bot has
 * to be active before the match starts to hear the event. A stopped match does not end the loop;
 * its rounds just pass without new moves.
 */
#include "match/movement/EnemyMover.h"

#include "match/characters/CharacterAnimation.h"
#include "match/game/Game.h"
#include "match/jumping/CharacterJump.h"
#include "match/movement/PlayerMover.h"
#include "match/characters/RandomMeshPoint.h"

#include "framework/events/EventDispatcher.h"

#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/navigation/NavMesh.h"

ENGINE_REGISTER_TYPE(floatfall::EnemyMover, "EnemyMover") {
    type.Base<floatfall::Mover>().Field("patrolDistance", &floatfall::EnemyMover::patrolDistance);
}

namespace floatfall {

using tarvix::common::EventDispatcher;
using tarvix::common::EventKey;

namespace {

// Without a match controller the match counts as running.
bool MatchStopped() {
    const Game* game = Game::Instance();
    return game && game->IsStop();
}

} // namespace

void EnemyMover::OnEnable() {
    EventDispatcher::Instance().AddListener(EventKey::MANAGER_STARTGAME, this, &EnemyMover::StartGame);
}

void EnemyMover::OnDisable() {
    EventDispatcher::Instance().RemoveListener(EventKey::MANAGER_STARTGAME, this, &EnemyMover::StartGame);
}

void EnemyMover::Start() {
    characterJump = GetComponentInChildren<CharacterJump>();
    if (!characterJump) engine::Log::Error("bot \"{}\" has no CharacterJump: it will never wander", name());
    player = engine::FindObjectOfType<PlayerMover>();
}

void EnemyMover::StartGame() {
    StartCoroutine(IEUpdate());
}

// A missing jump component counts as airborne, which keeps HasEndMove() false and leaves the
// routine at its first WaitUntil().
bool EnemyMover::Grounded() const {
    return characterJump && characterJump->isGrounded;
}

engine::Routine EnemyMover::IEUpdate() {
    for (;;) {
        // Drawn anew each round, so bots started by the same event fall out of step.
        co_await engine::Wait(engine::Random::Range(0.5f, 2.f));
        co_await engine::WaitUntil([this] { return HasEndMove() && Grounded(); });
        if (!MatchStopped()) {
            RandomAgent();
            if (!MatchStopped()) SetAnimation(1);
        }
        // The agent may not have updated its remaining distance for the new target yet; without
        // this frame the finished walk's value could satisfy the next wait at once.
        co_await engine::NextFrame();
        co_await engine::WaitUntil([this] { return HasEndMove(); });
        // If the match stopped during the walk, the animation is left as it is.
        if (!MatchStopped() && Grounded()) {
            SetAnimation(0);
            if (characterAnimation) characterAnimation->SetFloat("Idle", engine::Random::value());
        }
    }
}

void EnemyMover::RandomAgent() {
    MoveTo(GetRandomLocation(), 0.f);
}

engine::Vector3 EnemyMover::GetRandomLocation() const {
    return RandomMeshPoint();
}

engine::Vector3 EnemyMover::GetRandomTarget() const {
    const float a = engine::Random::Range(-5.5f, -2.4f);
    const float b = engine::Random::Range(-5.5f, -2.4f);
    return engine::Vector3(a, 0.f, b);
}

engine::Vector3 EnemyMover::RandomNavmeshLocation(float radius) const {
    // An area mask rather than an index: bit 0 alone selects the first area.
    constexpr int FirstArea = 1;
    engine::NavMeshHit hit;
    // The offset points towards negative x and z: from (10, 0, 10) with (-3, 0, -4) the search is
    // centred on (7, 0, 6).
    if (engine::NavMesh::SamplePosition(transform().position() + GetRandomTarget(), hit, radius, FirstArea))
        return hit.position;
    return engine::Vector3(0.f);
}

bool EnemyMover::HasEndMove() const {
    const engine::NavMeshAgent* a = agent.get();
    // The order matters: the remaining distance is meaningful only for an enabled agent on the
    // mesh. A jump clears the grounded flag and switches the agent off, so a walk cannot count as
    // finished in mid-air.
    return Grounded() && a && a->isActiveAndEnabled() && a->isOnNavMesh() &&
           a->remainingDistance() < ArrivedDistance;
}

void EnemyMover::Stopping() {
    // Halts the agent without ending the wandering routine.
    if (engine::NavMeshAgent* a = agent.get()) a->isStopped = true;
}

} // namespace floatfall
