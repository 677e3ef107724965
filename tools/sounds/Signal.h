#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sounds {

/// Every generated clip is mono at this rate: small files, and phones play them back resampled.
inline constexpr int SampleRate = 22050;
/// The loudest sample any effect reaches, -6 dBFS: effects overlap in a match (a bump, a slice, a
/// splash), and resampling for the device overshoots a little, so full scale is never approached.
inline constexpr float EffectCeiling = 0.5f;
/// The background tune's peak; its source plays it quieter still, under the effects.
inline constexpr float MusicPeak = 0.5f;

/// A mono buffer of float samples (nominally -1..1) at SampleRate.
class Signal {
public:
    explicit Signal(float seconds);

    std::size_t size() const { return samples_.size(); }
    float seconds() const { return static_cast<float>(samples_.size()) / SampleRate; }
    float& operator[](std::size_t i) { return samples_[i]; }
    float operator[](std::size_t i) const { return samples_[i]; }

    /// Adds `other` × `gain` starting at `atSeconds`; what runs past the end is cut off.
    void Mix(const Signal& other, float atSeconds, float gain = 1.f);
    /// As Mix, but what runs past the end continues at the start (seamless loops).
    void MixWrapped(const Signal& other, float atSeconds, float gain = 1.f);
    /// Soft saturation: loud parts round off instead of clipping.
    void Saturate(float drive);
    /// Scales so that the largest sample is `peak`.
    void Normalize(float peak);
    /// A linear fade to silence over the last `seconds`, so no clip ends in a click.
    void FadeOut(float seconds);
    std::vector<std::int16_t> ToPcm16() const;

private:
    std::vector<float> samples_;
};

} // namespace sounds
