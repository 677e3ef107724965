/*
 * Plays tweens held in a pool of reusable slots. Create fills a slot and lists it in live_; each
 * frame AfterLateUpdate advances the active tweens that no sequence owns. Advance captures start
 * values through Begin, writes through Apply and ends through Finish. Ended tweens stay in live_
 * as Dead until Compact releases them, so callbacks may make or kill tweens while a loop is
 * running. Release raises the slot's generation, which makes old handles fail in Find.
 */
#include "engine/tween/TweenSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Must be negative: Advance otherwise returns the seconds a finished tween did not use, which are
// 0 or more.
constexpr double StillPlaying = -1.0;
// Frame times summed in floats land a hair short of a duration they should reach exactly.
constexpr double Tolerance = 1e-5;
constexpr std::uint32_t ShakeSeed = 0x5eed5u;

// Kinds are excluded by name, so a new kind counts as a transform kind unless it is added here.
bool IsTransformKind(TweenKind kind) {
    return kind != TweenKind::Float && kind != TweenKind::Sequence && kind != TweenKind::Interval &&
           kind != TweenKind::Callback;
}

// The subject must still exist; callers check Alive first, as the resolved pointer is not tested
// here.
Transform& TransformOf(const TweenRecord& r) {
    return static_cast<GameObject*>(Object::Resolve(r.subject))->transform();
}

/// Progress at which a finished tween rests: a yoyo with an even number of rounds ends at its start.
float FinalProgress(const TweenRecord& r) {
    // With yoyo, 2 rounds rest at 0 and 3 rounds at 1. An endless yoyo that is completed by hand
    // rests at 1.
    return r.loopType == LoopType::Yoyo && r.loops > 0 && r.loops % 2 == 0 ? 0.f : 1.f;
}

} // namespace

// Leaves the getter, setter and onComplete alone; Release has already emptied them for a reused
// slot.
void TweenRecord::Reset(TweenKind newKind, float durationSeconds) {
    state = State::Active;
    kind = newKind;
    hasTarget = started = unscaled = inSequence = false;
    ease = newKind == TweenKind::Shake ? Ease::Linear : Ease::OutQuad;
    loopType = LoopType::Restart;
    loops = 1;
    axis = 0;
    target = subject = {};
    // A negative or non-finite duration becomes 0, which ends the tween in the step that starts
    // it.
    duration = std::isfinite(durationSeconds) ? std::max(0.f, durationSeconds) : 0.f;
    delay = 0.f;
    clock = 0.0;
    fromFloat = toFloat = 0.f;
    fromVector = toVector = shakeStrength = Vector3{0.f};
    fromRotation = toRotation = QuaternionIdentity;
    vibrato = 10;
    randomness = 90.f;
    snapping = false;
    fadeOut = true;
    children.clear();
    currentChild = 0;
}

TweenSystem& TweenSystem::Instance() {
    static TweenSystem system;
    return system;
}

TweenSystem::TweenSystem() : random_(ShakeSeed) {
    Engine::AddSystem(this, Order);
}

TweenSystem::~TweenSystem() {
    Engine::RemoveSystem(this);
}

Tween TweenSystem::Create(TweenKind kind, float durationSeconds, ObjectHandle subject) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(records_.size());
        records_.emplace_back();
    }
    TweenRecord& r = records_[index];
    r.Reset(kind, durationSeconds);
    r.subject = subject;
    live_.push_back(index);
    return Tween(index, r.generation);
}

// The generation test rejects a handle whose slot has been reused; the state test rejects a tween
// that has ended but is not yet released.
TweenRecord* TweenSystem::Find(Tween tween) {
    if (tween.index_ >= records_.size()) return nullptr;
    TweenRecord& r = records_[tween.index_];
    return r.generation == tween.generation_ && r.state == TweenRecord::State::Active ? &r : nullptr;
}

const TweenRecord* TweenSystem::Find(Tween tween) const {
    return const_cast<TweenSystem*>(this)->Find(tween);
}

// A transform kind needs its subject even when no target was bound.
bool TweenSystem::Alive(const TweenRecord& r) const {
    if (IsTransformKind(r.kind) && !Object::Resolve(r.subject)) return false;
    return !r.hasTarget || Object::Resolve(r.target);
}

bool TweenSystem::Touches(const TweenRecord& r, ObjectHandle object) const {
    return (r.hasTarget && r.target == object) || (IsTransformKind(r.kind) && r.subject == object);
}

void TweenSystem::AfterLateUpdate() {
    // Tweens made by callbacks during this phase start in the next one.
    const std::size_t count = live_.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenRecord& r = records_[live_[i]];
        // A callback earlier in this loop may have ended this tween, so its state is checked here
        // and not before the loop.
        if (r.state != TweenRecord::State::Active || r.inSequence) continue;
        if (!Alive(r)) {
            Discard(r);
            continue;
        }
        Advance(r, r.unscaled ? Time::unscaledDeltaTime() : Time::deltaTime());
    }
    Compact();
}

// Seeding again makes later shakes draw the same numbers as after a fresh start.
void TweenSystem::ForgetHistory() {
    random_.seed(ShakeSeed);
}

// Releases every used slot without calling any onComplete.
void TweenSystem::OnReset() {
    for (std::uint32_t i = 0; i < records_.size(); ++i)
        if (records_[i].state != TweenRecord::State::Free) Release(i);
    live_.clear();
    random_.seed(ShakeSeed);
}

// Returns StillPlaying, or the time left over at the end: a 0.5 s tween that has played 0.6 s
// returns 0.1, which a sequence gives to its next step.
double TweenSystem::Advance(TweenRecord& r, double seconds) {
    // A sequence passes on only newly played time. With a delay of 0.5, a clock of 0.4 and a step
    // of 0.3, the clock reaches 0.7 and the children get 0.2.
    const double playedBefore = std::max(0.0, r.clock - r.delay);
    r.clock += std::max(0.0, seconds);
    if (!r.started) {
        if (r.clock + Tolerance < r.delay) return StillPlaying;
        r.started = true;
        Begin(r);
        // A getter called by Begin may kill this tween; it then ends with no time left over.
        if (r.state != TweenRecord::State::Active) return 0.0;
    }
    const double played = std::max(0.0, r.clock - r.delay);

    switch (r.kind) {
    case TweenKind::Sequence:
        return AdvanceSequence(r, played - playedBefore);
    case TweenKind::Callback:
        Finish(r);
        // A callback takes no time, so everything played goes to the next step.
        return played;
    default:
        break;
    }

    const double total =
        r.loops < 0 ? std::numeric_limits<double>::infinity() : static_cast<double>(r.duration) * r.loops;
    // The zero-duration test comes first and also ends endless tweens, which keeps the divisions
    // below valid.
    if (r.duration <= 0.f || played + Tolerance >= total) {
        Apply(r, FinalProgress(r));
        const double leftover = r.duration <= 0.f ? played : std::max(0.0, played - total);
        // A setter called by Apply may have killed the tween, and then onComplete must not run.
        if (r.state == TweenRecord::State::Active) Finish(r);
        return leftover;
    }
    // With a duration of 2 and 2.5 s played, the round is 1 and t is 0.25; a yoyo plays that round
    // backwards, so t becomes 0.75.
    const double round = std::floor(played / r.duration);
    float t = static_cast<float>((played - round * r.duration) / r.duration);
    if (r.loopType == LoopType::Yoyo && static_cast<long long>(round) % 2 == 1) t = 1.f - t;
    Apply(r, t);
    return StillPlaying;
}

// One call can run through several steps. Given 0.6 s, a fresh 0.5 s step finishes and the next
// step starts with the remaining 0.1 s.
double TweenSystem::AdvanceSequence(TweenRecord& r, double seconds) {
    double left = seconds;
    while (r.currentChild < r.children.size()) {
        TweenRecord* step = Find(r.children[r.currentChild]);
        if (step && !Alive(*step)) Discard(*step);
        // Steps that were killed, or whose object is gone, use no time.
        if (!step || step->state != TweenRecord::State::Active) {
            ++r.currentChild;
            continue;
        }
        const double rest = Advance(*step, left);
        if (r.state != TweenRecord::State::Active) return 0.0; // a step's callback killed the sequence
        if (rest < 0.0) return StillPlaying;
        left = rest;
        ++r.currentChild;
    }
    Finish(r);
    return left;
}

// Runs when the delay is over, so a sequence step starts from whatever the earlier steps left
// behind.
void TweenSystem::Begin(TweenRecord& r) {
    switch (r.kind) {
    case TweenKind::Float:
        r.fromFloat = r.getter();
        break;
    case TweenKind::Position:
        r.fromVector = TransformOf(r).position();
        break;
    case TweenKind::LocalPosition:
        r.fromVector = TransformOf(r).localPosition();
        break;
    case TweenKind::LocalAxis:
        r.fromFloat = TransformOf(r).localPosition()[r.axis];
        break;
    case TweenKind::Scale:
        r.fromVector = TransformOf(r).localScale();
        break;
    case TweenKind::Rotation:
        r.fromRotation = TransformOf(r).rotation();
        break;
    case TweenKind::LocalRotation:
        r.fromRotation = TransformOf(r).localRotation();
        break;
    case TweenKind::Shake:
        r.fromVector = TransformOf(r).localPosition();
        // The random numbers are drawn when the shake starts, so the order of starts decides which
        // shake gets which draws.
        r.shake.Build(random_, r.duration, r.shakeStrength, r.vibrato, r.randomness, r.fadeOut);
        break;
    case TweenKind::Sequence:
    case TweenKind::Interval:
    case TweenKind::Callback:
        break;
    }
}

void TweenSystem::Apply(TweenRecord& r, float t) {
    const float e = EaseProgress(r.ease, t);
    auto pick = [e](const auto& from, const auto& to) {
        using V = std::decay_t<decltype(from)>;
        // Returning the stored ends avoids the rounding error of from + (to - from), so the tween
        // lands exactly.
        if (e == 1.f) return V(to);
        if (e == 0.f) return V(from);
        return V(from + (to - from) * e);
    };
    switch (r.kind) {
    case TweenKind::Float:
        r.setter(pick(r.fromFloat, r.toFloat));
        break;
    case TweenKind::Position:
        TransformOf(r).SetPosition(pick(r.fromVector, r.toVector));
        break;
    case TweenKind::LocalPosition:
        TransformOf(r).SetLocalPosition(pick(r.fromVector, r.toVector));
        break;
    case TweenKind::LocalAxis: {
        Transform& transform = TransformOf(r);
        // The position is read afresh and one component replaced, so tweens on different axes of
        // one object can run together.
        Vector3 p = transform.localPosition();
        p[r.axis] = pick(r.fromFloat, r.toFloat);
        transform.SetLocalPosition(p);
        break;
    }
    case TweenKind::Scale:
        TransformOf(r).SetLocalScale(pick(r.fromVector, r.toVector));
        break;
    case TweenKind::Rotation:
    case TweenKind::LocalRotation: {
        const Quaternion q = e == 1.f   ? r.toRotation
                             : e == 0.f ? r.fromRotation
                                        : glm::normalize(glm::slerp(r.fromRotation, r.toRotation, e));
        if (r.kind == TweenKind::Rotation)
            TransformOf(r).SetRotation(q);
        else
            TransformOf(r).SetLocalRotation(q);
        break;
    }
    case TweenKind::Shake: {
        Vector3 p = r.fromVector + r.shake.Offset(e);
        if (e == 1.f || e == 0.f) p = r.fromVector;
        if (r.snapping) p = glm::round(p);
        TransformOf(r).SetLocalPosition(p);
        break;
    }
    case TweenKind::Sequence:
    case TweenKind::Interval:
    case TweenKind::Callback:
        break;
    }
}

void TweenSystem::Finish(TweenRecord& r) {
    // Marked Dead before the callback, so a Kill inside it finds nothing and onComplete cannot run
    // twice.
    r.state = TweenRecord::State::Dead;
    if (r.onComplete) r.onComplete();
}

// Jumps to the end whatever time remains. A tween that has not started still runs Begin, since an
// even yoyo rests at its start value.
void TweenSystem::CompleteNow(TweenRecord& r) {
    if (!r.started) {
        r.started = true;
        r.clock = r.delay;
        Begin(r);
        if (r.state != TweenRecord::State::Active) return;
    }
    switch (r.kind) {
    case TweenKind::Sequence:
        while (r.currentChild < r.children.size()) {
            // The index moves on before the step completes, so a step callback that completes this
            // sequence continues with the next step.
            TweenRecord* step = Find(r.children[r.currentChild++]);
            if (!step) continue;
            if (Alive(*step))
                CompleteNow(*step);
            else
                Discard(*step);
            if (r.state != TweenRecord::State::Active) return;
        }
        break;
    case TweenKind::Interval:
    // Nothing to write here: the step's call is its onComplete, which Finish runs below.
    case TweenKind::Callback:
        break;
    default:
        Apply(r, FinalProgress(r));
        if (r.state != TweenRecord::State::Active) return;
        break;
    }
    Finish(r);
}

// Ends without onComplete. Children must go too: AfterLateUpdate skips them, so nothing else would
// end them and free their slots.
void TweenSystem::Discard(TweenRecord& r) {
    r.state = TweenRecord::State::Dead;
    for (Tween child : r.children)
        if (TweenRecord* step = Find(child)) Discard(*step);
}

void TweenSystem::Kill(Tween tween, bool complete) {
    TweenRecord* r = Find(tween);
    if (!r) return;
    // With the target or subject gone there is nothing left to complete, so the tween is dropped.
    if (complete && Alive(*r))
        CompleteNow(*r);
    else
        Discard(*r);
}

int TweenSystem::KillObject(ObjectHandle object, bool complete) {
    int killed = 0;
    // The count is fixed first, so tweens made by the callbacks survive this call.
    const std::size_t count = live_.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenRecord& r = records_[live_[i]];
        // Sequence steps are matched one by one, even before their turn; their sequence carries on
        // with the rest.
        if (r.state != TweenRecord::State::Active || !Touches(r, object)) continue;
        ++killed;
        if (complete && Alive(r))
            CompleteNow(r);
        else
            Discard(r);
    }
    return killed;
}

bool TweenSystem::IsTweening(ObjectHandle object) const {
    return std::any_of(live_.begin(), live_.end(), [&](std::uint32_t i) {
        return records_[i].state == TweenRecord::State::Active && Touches(records_[i], object);
    });
}

int TweenSystem::activeCount() const {
    return static_cast<int>(std::count_if(live_.begin(), live_.end(), [&](std::uint32_t i) {
        return records_[i].state == TweenRecord::State::Active;
    }));
}

// Searches nested sequences too and counts a sequence as containing itself, which stops Append
// from building a cycle.
bool TweenSystem::Contains(const TweenRecord& sequence, const TweenRecord& candidate) const {
    if (&sequence == &candidate) return true;
    for (Tween child : sequence.children)
        if (const TweenRecord* step = Find(child); step && Contains(*step, candidate)) return true;
    return false;
}

void TweenSystem::Append(Tween sequence, Tween step) {
    TweenRecord* s = Find(sequence);
    TweenRecord* c = Find(step);
    if (!s || !c) return;
    if (s->kind != TweenKind::Sequence) {
        Log::Warning("Tween: Append needs a sequence; the step plays on its own");
        return;
    }
    if (c->inSequence || Contains(*c, *s)) {
        Log::Warning("Tween: a step belongs to one sequence only and never contains it; not appended");
        return;
    }
    if (c->loops < 0) {
        Log::Warning("Tween: endless loops inside a sequence play a single round");
        c->loops = 1;
    }
    // From here AfterLateUpdate leaves the step to its sequence, so it is not advanced twice in a
    // frame.
    c->inSequence = true;
    s->children.push_back(step);
}

double TweenSystem::Elapsed(const TweenRecord& r) const {
    return std::max(0.0, r.clock - r.delay);
}

double TweenSystem::Duration(const TweenRecord& r) const {
    if (r.kind != TweenKind::Sequence) return r.duration;
    double total = 0.0;
    for (Tween child : r.children)
        if (const TweenRecord* step = Find(child)) total += step->delay + Duration(*step) * step->loops;
    return total;
}

void TweenSystem::Release(std::uint32_t index) {
    TweenRecord& r = records_[index];
    r.state = TweenRecord::State::Free;
    // Generation 0 belongs to default handles, so a wrapped counter skips it.
    if (++r.generation == 0) r.generation = 1;
    // Emptying the functions frees what they captured and keeps the slot's next tween from
    // inheriting them.
    r.getter = nullptr;
    r.setter = nullptr;
    r.onComplete = nullptr;
    r.children.clear();
    free_.push_back(index);
}

// Filters live_ in place and keeps its order: [3, 5, 7] with 5 dead becomes [3, 7]. Writing never
// overtakes reading, as `kept` grows by at most one per entry.
void TweenSystem::Compact() {
    std::size_t kept = 0;
    for (std::uint32_t index : live_) {
        if (records_[index].state == TweenRecord::State::Dead)
            Release(index);
        else
            live_[kept++] = index;
    }
    live_.resize(kept);
}

} // namespace engine
