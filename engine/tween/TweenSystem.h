#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenRecord.h"

#include <deque>
#include <random>
#include <vector>

namespace engine {

/// Owns every tween and steps them after LateUpdate, in the order they were made, so that of two
/// tweens on one value the newer one writes last. Records live in a pool that only grows;
/// finished ones are recycled at the end of the tween phase. Game code uses Tween and Tweens.
class TweenSystem final : public EngineSystem {
public:
    /// Within the AfterLateUpdate phase: before systems that read final poses of the frame.
    static constexpr int Order = 100;

    /// The one system; joins the frame loop on first use.
    static TweenSystem& Instance();

    /// A fresh tween of `kind` that writes the transform of `subject` (a game object; none for
    /// value tweens). It plays from the next tween phase.
    Tween Create(TweenKind kind, float durationSeconds, ObjectHandle subject = {});
    /// The record of a tween that is still playing; null otherwise.
    TweenRecord* Find(Tween tween);
    const TweenRecord* Find(Tween tween) const;

    void Kill(Tween tween, bool complete);
    /// Kills the tweens bound to, or moving, `object`; returns how many.
    int KillObject(ObjectHandle object, bool complete);
    bool IsTweening(ObjectHandle object) const;
    int activeCount() const;
    void Append(Tween sequence, Tween step);
    double Elapsed(const TweenRecord& record) const;
    double Duration(const TweenRecord& record) const;

    /// Between scenes: shakes draw from the generator's first values again, so a scene's shakes do
    /// not depend on the shakes of the scenes before it.
    void ForgetHistory();

    void AfterLateUpdate() override;
    void OnReset() override;

private:
    TweenSystem();
    ~TweenSystem() override;

    /// Plays `record` on by `seconds`. Returns the seconds left over once it is done (completed
    /// or killed), or a negative value while it still plays.
    double Advance(TweenRecord& record, double seconds);
    double AdvanceSequence(TweenRecord& record, double seconds);
    void Begin(TweenRecord& record);
    /// Writes the value at linear progress `t` of a round (eased; exact at both ends).
    void Apply(TweenRecord& record, float t);
    void CompleteNow(TweenRecord& record);
    /// Dies without completing, with all its steps.
    void Discard(TweenRecord& record);
    void Finish(TweenRecord& record);
    bool Alive(const TweenRecord& record) const;
    bool Contains(const TweenRecord& sequence, const TweenRecord& candidate) const;
    bool Touches(const TweenRecord& record, ObjectHandle object) const;
    void Release(std::uint32_t index);
    void Compact();

    std::deque<TweenRecord> records_; // a deque keeps references valid while callbacks add tweens
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> live_; // records not yet released, in creation order
    std::mt19937 random_;             // shakes only, so they never shift the game's random draws
};

} // namespace engine
