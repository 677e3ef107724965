#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

constexpr std::size_t WavHeaderBytes = 44;

/// The header of a RIFF/WAVE file holding `sampleCount` 16-bit PCM samples over `channels`; the
/// samples follow it, little-endian.
std::array<std::uint8_t, WavHeaderBytes> WavHeader(std::size_t sampleCount, int channels, int sampleRate);

/// The bytes of a RIFF/WAVE file holding 16-bit PCM: `samples` interleaved over `channels`.
std::vector<std::uint8_t> EncodeWav(std::span<const std::int16_t> samples, int channels, int sampleRate);

/// Writes EncodeWav's bytes to `path`; false (with the reason in `error`) when the file cannot be written.
bool WriteWavFile(const std::string& path, std::span<const std::int16_t> samples, int channels,
                  int sampleRate, std::string* error = nullptr);

} // namespace engine
