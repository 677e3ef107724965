#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// The bytes of a RIFF/WAVE file holding 16-bit PCM: `samples` interleaved over `channels`.
std::vector<std::uint8_t> EncodeWav(std::span<const std::int16_t> samples, int channels, int sampleRate);

/// Writes EncodeWav's bytes to `path`; false (with the reason in `error`) when the file cannot be written.
bool WriteWavFile(const std::string& path, std::span<const std::int16_t> samples, int channels,
                  int sampleRate, std::string* error = nullptr);

} // namespace engine
