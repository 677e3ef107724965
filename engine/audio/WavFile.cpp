/*
 * Builds 16-bit PCM WAV data in memory and writes it to disk. WriteWavFile calls EncodeWav, which
 * puts the samples behind the fixed 44-byte block from WavHeader. Numbers go through Put, so the
 * bytes are the same on any machine.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace engine {

namespace {
/// Little-endian, whatever the machine is: WAV is.
void Put(std::uint8_t* at, std::uint32_t value, int bytes) {
    // Lowest byte first: 0x1234 in 2 bytes becomes 0x34, 0x12.
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}
} // namespace

std::array<std::uint8_t, WavHeaderBytes> WavHeader(std::size_t sampleCount, int channels, int sampleRate) {
    // sampleCount counts the samples of all channels together: 100 stereo frames are 200 samples,
    // 400 bytes.
    const auto dataBytes = static_cast<std::uint32_t>(sampleCount * sizeof(std::int16_t));
    const auto blockAlign = static_cast<std::uint32_t>(channels * 2);
    std::array<std::uint8_t, WavHeaderBytes> out{};
    std::uint8_t* h = out.data();
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples.
    Put(h + 4, 36 + dataBytes, 4);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put(h + 16, 16, 4);
    Put(h + 20, 1, 2); // integer PCM
    Put(h + 22, static_cast<std::uint32_t>(channels), 2);
    Put(h + 24, static_cast<std::uint32_t>(sampleRate), 4);
    // Bytes per second: 44100 Hz stereo gives 44100 * 4 = 176400.
    Put(h + 28, static_cast<std::uint32_t>(sampleRate) * blockAlign, 4);
    Put(h + 32, blockAlign, 2);
    Put(h + 34, 16, 2);
    std::memcpy(h + 36, "data", 4);
    Put(h + 40, dataBytes, 4);
    return out;
}

std::vector<std::uint8_t> EncodeWav(std::span<const std::int16_t> samples, int channels, int sampleRate) {
    const auto header = WavHeader(samples.size(), channels, sampleRate);
    std::vector<std::uint8_t> out(WavHeaderBytes + samples.size() * sizeof(std::int16_t));
    std::copy(header.begin(), header.end(), out.begin());
    // Negative samples are stored as two's complement: -2 becomes 0xFFFE, written as FE FF.
    for (std::size_t i = 0; i < samples.size(); ++i)
        Put(out.data() + WavHeaderBytes + 2 * i, static_cast<std::uint16_t>(samples[i]), 2);
    return out;
}

bool WriteWavFile(const std::string& path, std::span<const std::int16_t> samples, int channels,
                  int sampleRate, std::string* error) {
    const std::vector<std::uint8_t> bytes = EncodeWav(samples, channels, sampleRate);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // A failed open skips the write and ends in the same error branch below.
    if (file)
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace engine
