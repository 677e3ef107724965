#pragma once

namespace sounds {

/// A second-order filter (the usual cookbook forms). Retune it per sample for sweeps; the state
/// carries over, so a sweep stays smooth.
class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass };
    Biquad(Kind kind, float hz, float q = 0.707f) : kind_(kind) { Tune(hz, q); }
    void Tune(float hz, float q = 0.707f);
    float Process(float x);

private:
    Kind kind_;
    float b0_ = 1.f, b1_ = 0.f, b2_ = 0.f, a1_ = 0.f, a2_ = 0.f;
    float x1_ = 0.f, x2_ = 0.f, y1_ = 0.f, y2_ = 0.f;
};

} // namespace sounds
