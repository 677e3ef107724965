/*
 * Simulates particle effects on the CPU. An engine system steps the effects listed in RenderWorld
 * once per frame; an effect joins that list when enabled and leaves it when disabled. Play
 * restarts the emission cycle, Simulate ages and moves the live particles and then emits new ones,
 * and the last few methods work out a particle's size, colour and place from its age. Each effect
 * has its own random generator, which must be seeded before anything is drawn from it.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/FieldJson.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/render/RenderWorld.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float Gravity = 9.81f;

/// Advances every enabled effect once per frame, after LateUpdate, also in headless runs.
class ParticleSimulation final : public EngineSystem {
public:
    static constexpr int Order = 50;
    void AfterLateUpdate() override {
        const float dt = Time::deltaTime();
        // Effects are not game code: simulating one never enables or disables another.
        for (ParticleSystem* system : RenderWorld::particleSystems())
            system->Simulate(dt);
    }
    // Starting the count again gives effects the same seeds after a reset as in a fresh run.
    void OnReset() override { seedCounter = 0; }
    // The static initialisers run on the first call only, so OnEnable and SeedIfNeeded can both
    // call this and the system is still added once.
    static void Join() {
        static ParticleSimulation simulation;
        static const bool joined = (Engine::AddSystem(&simulation, Order), true);
        (void)joined;
    }
    /// Seeds for effects without one, counted from the engine's start (reset between tests).
    static inline std::uint32_t seedCounter = 0;
};

template <class F> void ForEachSystem(ParticleSystem& root, bool withChildren, F&& action) {
    action(root);
    if (!withChildren) return;
    // The search may return the root itself, which has already had its turn.
    for (ParticleSystem* child : root.gameObject().GetComponentsInChildren<ParticleSystem>())
        if (child != &root) action(*child);
}

} // namespace

void ParticleSystem::SeedIfNeeded() {
    if (seeded_) return;
    ParticleSimulation::Join();
    // A randomSeed of 0 means none: the first such effect gets the constant itself, the second
    // twice that, wrapping at 32 bits. Seeds thus depend on the order in which effects are first
    // seeded.
    const std::uint32_t seed =
        randomSeed != 0 ? randomSeed : 0x9E3779B9u * (++ParticleSimulation::seedCounter);
    random_.seed(seed);
    seeded_ = true;
}

float ParticleSystem::Draw(const MinMax& range) {
    // An empty or reversed range gives its minimum and leaves the generator where it was.
    if (range.max <= range.min) return range.min;
    return std::uniform_real_distribution<float>(range.min, range.max)(random_);
}

void ParticleSystem::Play(bool withChildren) {
    ForEachSystem(*this, withChildren, [](ParticleSystem& s) {
        // An effect that is still emitting is left alone. One that has finished emitting starts a
        // new cycle and keeps the particles still alive.
        if (s.playing_ && s.emitting_) return;
        // With a fixed seed every play looks the same.
        if (s.randomSeed != 0) s.seeded_ = false;
        s.SeedIfNeeded();
        s.playing_ = true;
        s.emitting_ = true;
        s.cycleTime_ = 0.f;
        s.emittedInCycle_ = 0;
        s.nextBurst_ = 0;
        // Simulate walks the bursts with a single index, so they must be in time order. Bursts
        // added during play are not sorted until the next restart.
        std::stable_sort(s.bursts.begin(), s.bursts.end(),
                         [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForEachSystem(*this, withChildren, [clear](ParticleSystem& s) {
        // Without `clear`, the live particles go on moving in Simulate until they die of age.
        s.playing_ = false;
        s.emitting_ = false;
        if (clear) s.particles_.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachSystem(*this, withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

// Works without Play too. A zero or negative count emits nothing, which Simulate relies on.
void ParticleSystem::Emit(int count) {
    SeedIfNeeded();
    for (int i = 0; i < count; ++i)
        EmitOne();
}

void ParticleSystem::EmitOne() {
    // At the limit a particle is dropped, not postponed: Simulate counts it as emitted all the
    // same.
    if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    auto insideSphere = [&] {
        // Rejection sampling keeps the draws uniform and the count of draws small (about 1.9).
        for (;;) {
            const Vector3 p(unit(random_) * 2.f - 1.f, unit(random_) * 2.f - 1.f, unit(random_) * 2.f - 1.f);
            if (glm::dot(p, p) <= 1.f) return p;
        }
    };
    Vector3 position(0.f);
    Vector3 direction(0.f, 1.f, 0.f);
    switch (shape) {
    case ParticleShape::Sphere:
    case ParticleShape::Hemisphere: {
        Vector3 p = insideSphere();
        // Folding the lower half upwards keeps the points evenly spread.
        if (shape == ParticleShape::Hemisphere) p.y = std::abs(p.y);
        position = p * shapeRadius;
        // A point almost at the centre has no usable direction, so it goes straight up.
        direction = glm::dot(p, p) > 1e-8f ? Normalized(p) : Vector3(0.f, 1.f, 0.f);
        break;
    }
    case ParticleShape::Cone: {
        const float azimuth = unit(random_) * 6.2831853f;
        // The square root spreads points evenly over the disc. A draw of 0.25 gives r = 0.5, and
        // the inner half of the radius does hold a quarter of the area.
        const float r = std::sqrt(unit(random_));
        const Vector3 radial(std::cos(azimuth), 0.f, std::sin(azimuth));
        position = radial * (r * shapeRadius);
        // Particles from the rim lean out by the full angle, those from the centre go straight up.
        const float lean =
            glm::radians(std::clamp(shapeAngle, 0.f, 90.f)) * (shapeRadius > 0.f ? r : unit(random_));
        // Always of unit length: a lean of 30 degrees gives 0.5 outwards and 0.866 up. Without a
        // positive radius the lean is drawn at random, because the distance from the centre then
        // says nothing.
        direction = Vector3(radial.x * std::sin(lean), std::cos(lean), radial.z * std::sin(lean));
        break;
    }
    }
    Particle p;
    // The lower limit keeps the age / lifetime divisions below from dividing by zero.
    p.lifetime = std::max(1e-3f, Draw(startLifetime));
    p.size = std::max(0.f, Draw(startSize));
    p.color = startColor;
    p.position = position;
    p.velocity = direction * Draw(startSpeed);
    // World particles are placed once, here, and stay behind when the object moves. The velocity
    // is only rotated, so the object's scale does not change the speed.
    if (simulationSpace == SimulationSpace::World) {
        p.position = transform().TransformPoint(position);
        p.velocity = transform().rotation() * p.velocity;
    }
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0.f) return;
    SeedIfNeeded();
    // Existing particles age and move first; new ones start where they are emitted.
    Vector3 gravity(0.f, -Gravity * gravityModifier, 0.f);
    // Local velocities live in the object's turned frame, so gravity is turned into it; otherwise
    // a tilted effect would fall sideways.
    if (simulationSpace == SimulationSpace::Local) gravity = glm::inverse(transform().rotation()) * gravity;
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += seconds;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, which is quick but does not keep the order. `i`
            // stays put because the moved particle has not been stepped yet.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
        ++i;
    }
    // Emission is counted from the time into the cycle, not summed per frame, so float steps
    // cannot lose a particle; a cycle ends within a rounding error of its duration.
    constexpr float Slack = 1e-4f;
    float remaining = seconds;
    // With a duration of 0 each span would be 0, and a looping effect would never leave the loop
    // below.
    const float cycle = std::max(duration, 1e-3f);
    // One step may cross several cycles: 2.5 seconds from the start of a looping 1-second cycle is
    // handled as spans of 1, 1 and 0.5.
    while (emitting_ && remaining > 0.f) {
        const float span = std::min(remaining, cycle - cycleTime_);
        float end = cycleTime_ + span;
        const bool cycleEnds = end >= cycle - Slack;
        if (cycleEnds) end = cycle;
        // A burst due exactly at `end` waits for the next step, except at the end of the cycle,
        // where there is no later step to fire it. Bursts timed past the cycle do not fire.
        while (nextBurst_ < static_cast<int>(bursts.size()) &&
               (bursts[nextBurst_].time < end || (cycleEnds && bursts[nextBurst_].time <= cycle))) {
            Emit(bursts[nextBurst_].count);
            ++nextBurst_;
        }
        // The total due since the cycle began: at a rate of 10, a time of 0.25 gives 2 and a time
        // of 0.31 gives 3, so the second step emits one.
        const int due = static_cast<int>(std::floor(std::max(0.f, rateOverTime) * end + Slack));
        Emit(due - emittedInCycle_);
        emittedInCycle_ = due;
        remaining -= span;
        cycleTime_ = end;
        if (cycleEnds) {
            emittedInCycle_ = 0;
            if (loop) {
                cycleTime_ = 0.f;
                nextBurst_ = 0;
            } else {
                emitting_ = false;
            }
        }
        if (remaining <= Slack) break;
    }
    // The effect counts as playing until its last particle is gone, not just until emission ends.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
    // Linear from x at birth to y at death: size 2 with (1, 0) is 1 halfway through.
    return p.size * (sizeOverLifetime.x + (sizeOverLifetime.y - sizeOverLifetime.x) * t);
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
    return p.color * (colorOverLifetimeStart + (colorOverLifetimeEnd - colorOverLifetimeStart) * t);
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    // Local particles are stored relative to the object and transformed on request, so they follow
    // it.
    return simulationSpace == SimulationSpace::World ? p.position : transform().TransformPoint(p.position);
}

void ParticleSystem::OnEnable() {
    ParticleSimulation::Join();
    RenderWorld::Add(*this);
    // Children are not started from here; each effect acts on its own playOnAwake.
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    RenderWorld::Remove(*this);
    playing_ = false;
    emitting_ = false;
    particles_.clear();
}

void FieldTraits<MinMax>::Read(const nlohmann::json& v, MinMax& d, FieldReader& r) {
    // Through the float reader, which refuses numbers a float cannot hold.
    if (v.is_number()) {
        float x = d.min;
        FieldTraits<float>::Read(v, x, r);
        d = MinMax(x);
        return;
    }
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
        // Read into a copy, so a reversed range leaves `d` as it was.
        MinMax range = d;
        FieldTraits<float>::Read(v[0], range.min, r);
        FieldTraits<float>::Read(v[1], range.max, r);
        if (range.max < range.min) {
            r.Error("range " + v.dump() + " has its maximum below its minimum");
            return;
        }
        d = range;
        return;
    }
    r.Error("expected a number or [min, max], found " + detail::Describe(v));
}

nlohmann::json FieldTraits<MinMax>::Write(const MinMax& s, FieldWriter&) {
    // Read accepts both forms, so a range with equal ends can be written as a single number.
    if (s.min == s.max) return s.min;
    return {s.min, s.max};
}

const FieldCodec& FieldTraits<MinMax>::Codec() {
    return detail::CodecOf<MinMax>();
}

void FieldTraits<ParticleBurst>::Read(const nlohmann::json& v, ParticleBurst& d, FieldReader& r) {
    if (!v.is_object()) {
        r.Error("expected a burst {\"time\": seconds, \"count\": n}, found " + detail::Describe(v));
        return;
    }
    // A key that is absent leaves that member of `d` unchanged.
    for (const auto& [key, item] : v.items()) {
        // Puts the key into the location of errors. Push and Pop must stay paired, so nothing in
        // between returns early.
        r.Push(key);
        if (key == "time")
            FieldTraits<float>::Read(item, d.time, r);
        else if (key == "count")
            FieldTraits<int>::Read(item, d.count, r);
        else
            r.Error("a burst has only \"time\" and \"count\"");
        r.Pop();
    }
    // Checked after all keys are read; by then `d` already holds the count.
    if (d.count < 0) r.Error("a burst cannot emit a negative count");
}

nlohmann::json FieldTraits<ParticleBurst>::Write(const ParticleBurst& s, FieldWriter&) {
    return {{"time", s.time}, {"count", s.count}};
}

const FieldCodec& FieldTraits<ParticleBurst>::Codec() {
    return detail::CodecOf<ParticleBurst>();
}

// These names are the keys used in content, so renaming one breaks existing files. Running state
// such as live particles and cycle time is not registered.
ENGINE_REGISTER_TYPE(ParticleSystem, "ParticleSystem") {
    type.Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Field("colorOverLifetimeStart", &ParticleSystem::colorOverLifetimeStart)
        .Field("colorOverLifetimeEnd", &ParticleSystem::colorOverLifetimeEnd)
        .Field("randomSeed", &ParticleSystem::randomSeed);
}

} // namespace engine
