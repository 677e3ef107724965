#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"

#include <cstdint>
#include <random>
#include <vector>

namespace engine {

/// A value drawn uniformly from [min, max] for each particle; content writes a number or [min, max].
struct MinMax {
    float min = 0.f;
    float max = 0.f;
    MinMax() = default;
    MinMax(float value) : min(value), max(value) {}
    MinMax(float lo, float hi) : min(lo), max(hi) {}
};

/// `count` particles at once, `time` seconds into each cycle.
struct ParticleBurst {
    float time = 0.f;
    int count = 10;
};

enum class ParticleShape {
    /// From inside a sphere of `shapeRadius`, outward.
    Sphere,
    /// From inside the upper half of that sphere, outward and upward.
    Hemisphere,
    /// From a disc of `shapeRadius` across local y, along local +y spread by up to `shapeAngle`.
    Cone,
};

enum class SimulationSpace {
    /// Particles move with the object.
    Local,
    /// Particles stay where they were emitted.
    World,
};

/// A CPU particle effect: emission by rate and bursts, lifetime, start speed, size and colour,
/// size and colour over life, gravity and an emission shape. It simulates in headless runs too, so
/// game logic and tests can read its state; the ParticleSystemRenderer on the same object draws it
/// (with a window only). Time is game time.
class ParticleSystem : public Behaviour {
public:
    struct Particle {
        Vector3 position{0.f}; // in the simulation space
        Vector3 velocity{0.f};
        float age = 0.f;
        float lifetime = 1.f;
        float size = 1.f;
        Color color{1.f};
    };

    /// Seconds of one emission cycle.
    float duration = 5.f;
    bool loop = true;
    /// Plays whenever the object becomes enabled.
    bool playOnAwake = true;
    MinMax startLifetime{5.f};
    MinMax startSpeed{5.f};
    MinMax startSize{1.f};
    /// Colour of new particles; effects recolour it per instance (blood, smoke).
    Color startColor{1.f, 1.f, 1.f, 1.f};
    /// Multiple of world gravity (9.81 m/s² down).
    float gravityModifier = 0.f;
    int maxParticles = 1000;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    /// Particles per second while emitting.
    float rateOverTime = 10.f;
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 1.f;
    /// Cone: the widest angle from the axis, in degrees.
    float shapeAngle = 25.f;
    /// Size multiple at birth and at death (linear in between).
    Vector2 sizeOverLifetime{1.f, 1.f};
    /// Colour multiple at birth and at death (linear in between; fade out with alpha 0 at death).
    Color colorOverLifetimeStart{1.f, 1.f, 1.f, 1.f};
    Color colorOverLifetimeEnd{1.f, 1.f, 1.f, 1.f};
    /// 0: a seed of its own from the order effects first play (deterministic per run); otherwise
    /// every Play draws the same particles.
    std::uint32_t randomSeed = 0;

    /// Starts emitting from the beginning of a cycle; also the child effects when `withChildren`.
    /// Does nothing to an effect that is already emitting.
    void Play(bool withChildren = true);
    /// Stops emitting; living particles finish their lives unless `clear`.
    void Stop(bool withChildren = true, bool clear = false);
    /// Removes every living particle.
    void Clear(bool withChildren = true);
    /// Emits `count` particles now, playing or not.
    void Emit(int count);
    /// Advances the effect by `seconds` (the frame loop does this every frame).
    void Simulate(float seconds);

    /// From Play until stopped, or until a non-looping cycle has ended and its particles are gone.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    /// Not playing and nothing left alive.
    bool isStopped() const { return !playing_ && particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    /// Seconds into the current cycle.
    float time() const { return cycleTime_; }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Size and colour of a particle at its current age.
    float CurrentSize(const Particle& p) const;
    Color CurrentColor(const Particle& p) const;
    /// A particle's position in world space.
    Vector3 WorldPosition(const Particle& p) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    void EmitOne();
    void SeedIfNeeded();
    float Draw(const MinMax& range);

    std::vector<Particle> particles_;
    std::mt19937 random_;
    bool seeded_ = false;
    std::uint32_t seededWith_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0.f;
    int emittedInCycle_ = 0; // by rate, in the current cycle
    int nextBurst_ = 0;
};

template <> struct FieldTraits<MinMax> {
    static std::string KindName() { return "number or [min, max]"; }
    static void Copy(const MinMax& s, MinMax& d, const CloneMap&) { d = s; }
    static void Read(const nlohmann::json& v, MinMax& d, FieldReader& r);
    static nlohmann::json Write(const MinMax& s, FieldWriter&);
    static const FieldCodec& Codec();
};

template <> struct FieldTraits<ParticleBurst> {
    static std::string KindName() { return "burst {time, count}"; }
    static void Copy(const ParticleBurst& s, ParticleBurst& d, const CloneMap&) { d = s; }
    static void Read(const nlohmann::json& v, ParticleBurst& d, FieldReader& r);
    static nlohmann::json Write(const ParticleBurst& s, FieldWriter&);
    static const FieldCodec& Codec();
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::ParticleShape, {engine::ParticleShape::Sphere, "Sphere"},
                  {engine::ParticleShape::Hemisphere, "Hemisphere"}, {engine::ParticleShape::Cone, "Cone"});
ENGINE_ENUM_NAMES(engine::SimulationSpace, {engine::SimulationSpace::Local, "Local"},
                  {engine::SimulationSpace::World, "World"});
