/*
 * Turns WAV data into clips of 16-bit samples, mono or stereo, at the file's own sample rate.
 * Loads by content path and loads from JSON fields both end in LoadFile, which decodes a file once
 * and then shares the clip through a cache keyed by file path. Decode takes bytes from memory and
 * bypasses that cache. Both routes go through DecodeWav and then Create, and a failure comes back
 * as a null clip with a problem text.
 */
#include "engine/audio/AudioClip.h"

#include "engine/content/ContentPath.h"
#include "engine/core/Application.h"
#include "engine/core/FieldJson.h"
#include "engine/core/FileRead.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unordered_map>

namespace engine {

namespace {

// Starts at 1, so 0 is not handed out. Being atomic, it gives clips built on different threads
// different ids.
std::atomic<std::uint64_t> nextClipId{1};

// Built on first use, so it does not depend on the order in which globals are initialised. The map
// has no lock of its own, so calls that reach it must not overlap.
std::unordered_map<std::string, AudioClipPtr>& Cache() {
    static std::unordered_map<std::string, AudioClipPtr> cache;
    return cache;
}

// "sfx/hit.wav" and "sfx/hit" both give "sfx/hit". The match is case-sensitive, and a path that is
// just ".wav" is left whole.
std::string WithoutWavExtension(std::string_view path) {
    constexpr std::string_view ext = ".wav";
    if (path.size() > ext.size() && path.substr(path.size() - ext.size()) == ext)
        path.remove_suffix(ext.size());
    return std::string(path);
}

struct Decoded {
    std::vector<std::int16_t> samples;
    int channels = 0;
    int frequency = 0;
    std::string problem; // empty on success
};

Decoded Failed(std::string problem) {
    Decoded out;
    out.problem = std::move(problem);
    return out;
}

// Decodes in memory with SDL. Channels beyond two are mixed down, mono stays mono, and the rate is
// passed unchanged as source and target, so nothing is resampled.
Decoded DecodeWav(std::span<const std::uint8_t> wavBytes) {
    Decoded out;
    // SDL takes the size as an int, so a larger size would not survive the cast below.
    if (wavBytes.size() > static_cast<std::size_t>(INT_MAX)) return Failed("file too large");
    SDL_RWops* rw = SDL_RWFromConstMem(wavBytes.data(), static_cast<int>(wavBytes.size()));
    if (!rw) return Failed(SDL_GetError());
    SDL_AudioSpec format{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The argument 1 makes SDL close rw, on failure too, so it must not be closed again here.
    if (!SDL_LoadWAV_RW(rw, 1, &format, &buffer, &length))
        return Failed(std::string("not a readable WAV file (") + SDL_GetError() + ")");
    // Frees SDL's buffer on every return from here on.
    std::unique_ptr<Uint8, void (*)(Uint8*)> owned(buffer, SDL_FreeWAV);
    if (format.freq <= 0 || format.channels == 0) return Failed("no sample rate or no channels");
    out.channels = std::min<int>(format.channels, 2);
    out.frequency = format.freq;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_S16SYS,
                          static_cast<Uint8>(out.channels), format.freq) < 0)
        return Failed(std::string("unsupported sample format (") + SDL_GetError() + ")");
    // SDL converts in place and may need more room than the input on the way; len_mult is the
    // factor it asks for.
    std::vector<Uint8> converted(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(converted.data(), buffer, length);
    // len_cvt is set only by a conversion, so data already in the target format keeps its original
    // length. As an example, 1000 bytes of 8-bit mono become 2000 bytes, or 1000 samples.
    std::size_t bytes = length;
    if (cvt.needed) {
        cvt.buf = converted.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) < 0)
            return Failed(std::string("cannot convert samples (") + SDL_GetError() + ")");
        bytes = static_cast<std::size_t>(cvt.len_cvt);
    }
    out.samples.resize(bytes / sizeof(std::int16_t));
    std::memcpy(out.samples.data(), converted.data(), out.samples.size() * sizeof(std::int16_t));
    return out;
}

} // namespace

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), channels_(channels), frequency_(sampleRate),
      id_(nextClipId++) {
    // Works in int because the magnitude of -32768 does not fit in 16 bits. That sample gives a
    // peak of exactly 1, 16384 gives 0.5, and a clip without samples gives 0.
    int largest = 0;
    for (std::int16_t s : samples_)
        largest = std::max(largest, std::abs(static_cast<int>(s)));
    peak_ = static_cast<float>(largest) / 32768.f;
}

AudioClipPtr AudioClip::Create(std::string name, std::vector<std::int16_t> samples, int channels,
                               int sampleRate) {
    // Has to come before the modulo below, which would divide by zero for 0 channels.
    if (channels < 1 || channels > 2 || sampleRate <= 0) return nullptr;
    // Drops an incomplete last frame: 7 stereo samples become 6, which is 3 frames.
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
    return AudioClipPtr(new AudioClip(std::move(name), std::move(samples), channels, sampleRate));
}

// Each successful call makes a new clip with its own id, even for the same bytes.
LoadResult<AudioClipPtr> AudioClip::Decode(std::string name, std::span<const std::uint8_t> wavBytes) {
    Decoded decoded = DecodeWav(wavBytes);
    if (!decoded.problem.empty()) return {nullptr, {{std::move(name), {}, std::move(decoded.problem)}}};
    return {Create(std::move(name), std::move(decoded.samples), decoded.channels, decoded.frequency)};
}

LoadResult<AudioClipPtr> AudioClip::Load(std::string_view path) {
    return Load(path, Application::contentDirectory());
}

LoadResult<AudioClipPtr> AudioClip::Load(std::string_view path, const std::string& contentDirectory) {
    // Checked before the path is joined, since joining an absolute path would discard the content
    // directory.
    if (!IsSafeContentPath(path))
        return {nullptr, {{{}, {}, Quoted(path) + " is not a path inside the content folder"}}};
    const std::string name = WithoutWavExtension(path);
    return LoadFile(name, (std::filesystem::path(contentDirectory) / (name + ".wav")).string());
}

// A cached clip keeps the name of its first load, whatever name is passed later. Failures are not
// stored, so the next call tries the file again.
LoadResult<AudioClipPtr> AudioClip::LoadFile(const std::string& name, const std::string& file) {
    auto& cache = Cache();
    if (auto it = cache.find(file); it != cache.end()) return {it->second};
    const std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(file);
    if (!bytes)
        return {nullptr,
                {{file, {}, "sound clip " + Quoted(name) + ": cannot open (" + std::strerror(errno) + ")"}}};
    Decoded decoded = DecodeWav(*bytes);
    if (!decoded.problem.empty())
        return {nullptr, {{file, {}, "sound clip " + Quoted(name) + ": " + decoded.problem}}};
    // Cannot be null here: DecodeWav has already ensured one or two channels and a positive rate.
    AudioClipPtr clip = Create(name, std::move(decoded.samples), decoded.channels, decoded.frequency);
    cache.emplace(file, clip);
    return {clip};
}

// JSON null clears the field; a path or file that fails to load leaves the previous clip in place.
void FieldTraits<AudioClipPtr>::Read(const nlohmann::json& v, AudioClipPtr& d, FieldReader& r) {
    if (v.is_null()) {
        d = nullptr;
        return;
    }
    const std::optional<ContentFile> file = ReadContentFile(v, r, {".wav"});
    if (!file) return;
    LoadResult<AudioClipPtr> loaded = AudioClip::LoadFile(WithoutWavExtension(file->path), file->filePath);
    if (!loaded.ok()) {
        r.Error(loaded.ErrorText());
        return;
    }
    d = std::move(loaded.value);
}

// Stores only the clip's name, not its samples. No clip becomes JSON null, which Read turns back
// into no clip.
nlohmann::json FieldTraits<AudioClipPtr>::Write(const AudioClipPtr& s, FieldWriter&) {
    if (!s) return nullptr;
    return s->name();
}

const FieldCodec& FieldTraits<AudioClipPtr>::Codec() {
    return detail::CodecOf<AudioClipPtr>();
}

} // namespace engine
