#include "tools/sounds/Oscillator.h"

#include "tools/sounds/Signal.h"

#include <cmath>
#include <numbers>

namespace sounds {

namespace {
/// The correction that rounds off a step at phase 0 over one sample either side.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
} // namespace

Oscillator::Oscillator(Wave wave, float duty, float startPhase)
    : wave_(wave), duty_(duty), phase_(startPhase) {}

float Oscillator::Next(float hz) {
    const double dt = std::fmin(hz / SampleRate, 0.5);
    double out = 0.0;
    switch (wave_) {
    case Wave::Sine:
        out = std::sin(2.0 * std::numbers::pi * phase_);
        break;
    case Wave::Triangle:
        out = 4.0 * std::fabs(phase_ - 0.5) - 1.0;
        break;
    case Wave::Square: {
        out = phase_ < duty_ ? 1.0 : -1.0;
        out += PolyBlep(phase_, dt);
        out -= PolyBlep(std::fmod(phase_ + 1.0 - duty_, 1.0), dt);
        out -= 2.0 * duty_ - 1.0; // a narrow pulse is centred on zero, not offset from it
        break;
    }
    case Wave::Saw:
        out = 2.0 * phase_ - 1.0 - PolyBlep(phase_, dt);
        break;
    }
    phase_ += dt;
    if (phase_ >= 1.0) phase_ -= 1.0;
    return static_cast<float>(out);
}

} // namespace sounds
