/*
 * Spawns copies of randomly picked templates from a repeating coroutine that the match start
 * launches and the win or loss cancels. No reference to a copy is kept, so stopping the coroutine
 * leaves the trains already sent untouched.
 */
#include "match/hazards/PlatformTrain.h"

#include "match/hazards/HazardEvents.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace floatfall {

ENGINE_REGISTER_TYPE(PlatformTrain, "PlatformTrain") {
    type.Field("navMeshBuilder", &PlatformTrain::navMeshBuilder)
        .Field("timeMin", &PlatformTrain::timeMin)
        .Field("timeMax", &PlatformTrain::timeMax)
        .Field("wait", &PlatformTrain::wait)
        .Field("traps", &PlatformTrain::traps)
        .Field("parent", &PlatformTrain::parent);
}

void PlatformTrain::Start() {
    if (engine::NavMeshSurface* builder = navMeshBuilder.get()) builder->BuildNavMesh();
}

void PlatformTrain::OnEnable() {
    HazardEvents::Subscribe(*this);
}

void PlatformTrain::OnDisable() {
    HazardEvents::Unsubscribe(*this);
}

void PlatformTrain::StartGame() {
    StartCoroutine(Run());
}

void PlatformTrain::StopGame() {
    StopAllCoroutines();
}

engine::Routine PlatformTrain::Run() {
    for (;;) {
        if (traps.empty()) co_return;
        // The upper bound must stay exclusive: with 3 traps the valid indices are 0, 1 and 2. The
        // empty check above guarantees at least one.
        const engine::GameObject* trap =
            traps[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(traps.size())))].get();
        // An empty slot sends no train but still costs a full pause.
        if (trap) {
            engine::GameObject* train = engine::Instantiate(*trap, parent ? &parent->transform() : nullptr);
            train->SetActive(true);
            train->transform().SetLocalPosition(trap->transform().localPosition());
        }
        wait = engine::Random::Range(timeMin, timeMax);
        co_await engine::Wait(wait);
    }
}

} // namespace floatfall
