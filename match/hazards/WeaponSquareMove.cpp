/*
 * Drives a saw from corner to corner with a coroutine launched by the match start event. Each
 * frame compares the object's x with the current corner to choose the spin direction, turns the
 * blade, moves the object and advances index_ once the corner is near. Just the start event is
 * subscribed, so StopGame has to be called directly.
 */
#include "match/hazards/WeaponSquareMove.h"

#include "framework/events/EventDispatcher.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace floatfall {

using tarvix::common::EventDispatcher;
using tarvix::common::EventKey;

ENGINE_REGISTER_TYPE(WeaponSquareMove, "WeaponSquareMove") {
    type.Field("main", &WeaponSquareMove::main)
        .Field("rotationSpeed", &WeaponSquareMove::rotationSpeed)
        .Field("moveSpeed", &WeaponSquareMove::moveSpeed)
        .Field("targets", &WeaponSquareMove::targets);
}

void WeaponSquareMove::OnEnable() {
    EventDispatcher::Instance().AddListener(EventKey::MANAGER_STARTGAME, this, &WeaponSquareMove::StartGame);
}

void WeaponSquareMove::OnDisable() {
    EventDispatcher::Instance().RemoveListener(EventKey::MANAGER_STARTGAME, this,
                                               &WeaponSquareMove::StartGame);
}

void WeaponSquareMove::StartGame() {
    StartCoroutine(Run());
}

void WeaponSquareMove::StopGame() {
    StopAllCoroutines();
}

engine::Routine WeaponSquareMove::Run() {
    // Emptiness is tested once, so targets must not shrink to index_ or below while the coroutine
    // runs.
    if (targets.empty()) co_return;
    const engine::Vector3 spin{0.f, 0.f, rotationSpeed * engine::Time::deltaTime()};
    index_ = 0;
    co_await engine::NextFrame();
    for (;;) {
        engine::Transform& self = transform();
        const engine::Vector3& target = targets[static_cast<std::size_t>(index_)];
        // Equal x counts as heading towards smaller x, so a stretch with constant x spins with the
        // positive sign.
        const float sign = self.localPosition().x - target.x >= 0.f ? 1.f : -1.f;
        if (engine::GameObject* blade = main.get())
            blade->transform().SetEulerAngles(blade->transform().eulerAngles() + spin * sign);
        const engine::Vector3 next =
            engine::MoveTowards(self.localPosition(), target, moveSpeed * engine::Time::deltaTime());
        self.SetLocalPosition(next);
        // Within 0.1 units counts as arrival. With 4 corners, index 3 is followed by 0.
        if (engine::Distance(next, target) <= 0.1f)
            index_ = index_ + 1 >= static_cast<int>(targets.size()) ? 0 : index_ + 1;
        co_await engine::NextFrame();
    }
}

} // namespace floatfall
