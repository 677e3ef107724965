#pragma once

namespace sounds {

enum class Wave { Sine, Triangle, Square, Saw };

/// A phase-accumulating oscillator. Square and saw are band-limited at their edges (polyBLEP), so
/// high notes do not fold back into harsh whistles at a 22 kHz sample rate.
class Oscillator {
public:
    explicit Oscillator(Wave wave, float duty = 0.5f, float startPhase = 0.f);
    /// The next sample at `hz`; the frequency may change from sample to sample (sweeps, vibrato).
    float Next(float hz);

private:
    Wave wave_;
    float duty_; // square waves: the fraction of the cycle that is high
    double phase_;
};

} // namespace sounds
