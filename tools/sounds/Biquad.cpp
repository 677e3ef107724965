/*
 * Turns a filter kind, frequency and Q into normalized coefficients, then runs samples through
 * them one at a time; a retune leaves the input and output history untouched.
 */
#include "tools/sounds/Biquad.h"

#include "tools/sounds/Signal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sounds {

void Biquad::Tune(float hz, float q) {
    const float nyquist = SampleRate * 0.5f;
    // The clamp keeps w0 strictly between 0 and pi, so its sine, and with it alpha, stays
    // positive.
    const float w0 = 2.f * std::numbers::pi_v<float> * std::clamp(hz, 10.f, nyquist * 0.95f) / SampleRate;
    const float cosw = std::cos(w0);
    const float alpha = std::sin(w0) / (2.f * std::max(q, 0.05f));
    float b0 = 0.f, b1 = 0.f, b2 = 0.f;
    switch (kind_) {
    case Kind::LowPass:
        b0 = (1.f - cosw) * 0.5f;
        b1 = 1.f - cosw;
        b2 = b0;
        break;
    case Kind::HighPass:
        b0 = (1.f + cosw) * 0.5f;
        b1 = -(1.f + cosw);
        b2 = b0;
        break;
    case Kind::BandPass:
        b0 = alpha;
        b1 = 0.f;
        b2 = -alpha;
        break;
    }
    const float a0 = 1.f + alpha;
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = -2.f * cosw / a0;
    a2_ = (1.f - alpha) / a0;
}

float Biquad::Process(float x) {
    const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // Older values move first; storing x in x1_ before this would lose the previous input.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

} // namespace sounds
