/*
 * Implements the tween handle as a thin layer over TweenSystem. Each call looks its record up
 * again through Find, which gives null once the tween has ended, and the setters return the handle
 * so that calls can be chained.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"

#include <cmath>

namespace engine {

Tween Tween::To(std::function<float()> get, std::function<void(float)> set, float endValue,
                float durationSeconds) {
    // Checked before Create, so a refused call takes no slot in the pool.
    if (!get || !set) {
        Log::Error("Tween::To needs both a getter and a setter; no tween made");
        return {};
    }
    TweenSystem& system = TweenSystem::Instance();
    const Tween tween = system.Create(TweenKind::Float, durationSeconds);
    TweenRecord* r = system.Find(tween);
    r->getter = std::move(get);
    r->setter = std::move(set);
    r->toFloat = endValue;
    return tween;
}

Tween Tween::To(const Object& target, std::function<float()> get, std::function<void(float)> set,
                float endValue, float durationSeconds) {
    // If a function is empty, the inner To returns a default handle, on which SetTarget does
    // nothing.
    return To(std::move(get), std::move(set), endValue, durationSeconds).SetTarget(target);
}

Tween Tween::SetEase(Ease ease) const {
    if (TweenRecord* r = TweenSystem::Instance().Find(*this)) r->ease = ease;
    return *this;
}

// A negative or non-finite delay becomes 0.
Tween Tween::SetDelay(float seconds) const {
    TweenRecord* r = TweenSystem::Instance().Find(*this);
    if (!r) return *this;
    if (r->started)
        Log::Warning("Tween: SetDelay after the tween started changes nothing");
    else
        r->delay = std::isfinite(seconds) ? std::max(0.f, seconds) : 0.f;
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    TweenRecord* r = TweenSystem::Instance().Find(*this);
    if (!r) return *this;
    if (r->kind == TweenKind::Sequence) {
        Log::Warning("Tween: sequences play once; SetLoops ignored");
        return *this;
    }
    if (r->inSequence && loops < 0) {
        Log::Warning("Tween: endless loops inside a sequence play a single round");
        loops = 1;
    }
    // 0 rounds become 1, and a value such as -5 becomes -1.
    r->loops = loops < 0 ? -1 : std::max(1, loops);
    r->loopType = type;
    return *this;
}

Tween Tween::SetUpdate(bool unscaledTime) const {
    // A step inside a sequence receives its time from the sequence, so this has no effect on it.
    if (TweenRecord* r = TweenSystem::Instance().Find(*this)) r->unscaled = unscaledTime;
    return *this;
}

Tween Tween::SetTarget(const Object& target) const {
    if (TweenRecord* r = TweenSystem::Instance().Find(*this)) {
        r->target = target.handle();
        // Kept apart from the handle so that a target that no longer exists ends the tween instead
        // of looking like no target.
        r->hasTarget = true;
    }
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    TweenRecord* r = TweenSystem::Instance().Find(*this);
    if (!r) return *this;
    // For this kind onComplete holds the step's own call, and replacing it would lose that call.
    if (r->kind == TweenKind::Callback)
        Log::Warning("Tween: a sequence callback step has no completion of its own; OnComplete ignored");
    else
        r->onComplete = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) const {
    TweenSystem::Instance().Kill(*this, complete);
}

bool Tween::isActive() const {
    return TweenSystem::Instance().Find(*this) != nullptr;
}

float Tween::Elapsed() const {
    const TweenSystem& system = TweenSystem::Instance();
    const TweenRecord* r = system.Find(*this);
    return r ? static_cast<float>(system.Elapsed(*r)) : 0.f;
}

float Tween::Duration() const {
    const TweenSystem& system = TweenSystem::Instance();
    const TweenRecord* r = system.Find(*this);
    return r ? static_cast<float>(system.Duration(*r)) : 0.f;
}

} // namespace engine
