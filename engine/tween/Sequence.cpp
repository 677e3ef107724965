#include "engine/tween/Sequence.h"

#include "engine/tween/TweenSystem.h"

namespace engine {

Sequence Sequence::Create() {
    return Sequence(TweenSystem::Instance().Create(TweenKind::Sequence, 0.f));
}

Sequence Sequence::Append(Tween step) const {
    TweenSystem::Instance().Append(*this, step);
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    if (!isActive()) return *this;
    return Append(TweenSystem::Instance().Create(TweenKind::Interval, seconds));
}

Sequence Sequence::AppendCallback(std::function<void()> callback) const {
    if (!isActive() || !callback) return *this;
    TweenSystem& system = TweenSystem::Instance();
    const Tween step = system.Create(TweenKind::Callback, 0.f);
    // The call is the step's completion, so it runs exactly once when its turn comes.
    system.Find(step)->onComplete = std::move(callback);
    return Append(step);
}

} // namespace engine
