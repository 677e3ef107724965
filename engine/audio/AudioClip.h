#pragma once

#include "engine/content/LoadResult.h"
#include "engine/core/TypeInfo.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;

/// How components and data assets hold a clip. Clips are immutable and shared; the ones loaded from
/// content stay cached for the life of the process.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

/// A sound: 16-bit samples interleaved over one or two channels, at its own sample rate. Pure data,
/// so its length and samples are known in headless runs; the audio backend turns it into whatever the
/// device needs.
class AudioClip {
public:
    /// Loads the WAV file named by a content path such as "sounds/click" (".wav" is optional), relative
    /// to `contentDirectory`. Absolute paths and ".." are refused. Repeated loads of one file return
    /// the same clip.
    static LoadResult<AudioClipPtr> Load(std::string_view path);
    static LoadResult<AudioClipPtr> Load(std::string_view path, const std::string& contentDirectory);
    /// Loads `file` under the clip name `name` (cached by file).
    static LoadResult<AudioClipPtr> LoadFile(const std::string& name, const std::string& file);
    /// Decodes WAV bytes (any PCM or float format SDL reads; more than two channels are mixed down).
    static LoadResult<AudioClipPtr> Decode(std::string name, std::span<const std::uint8_t> wavBytes);
    /// A clip from samples made in code (tests, generated sounds). `channels` is 1 or 2.
    static AudioClipPtr Create(std::string name, std::vector<std::int16_t> samples, int channels,
                               int sampleRate);

    /// The content path without extension ("sounds/click"), or the name given to Create.
    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    /// Samples per second of one channel.
    int frequency() const { return frequency_; }
    /// Samples per channel.
    std::size_t frameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    /// Duration in seconds.
    float length() const { return static_cast<float>(frameCount()) / static_cast<float>(frequency_); }
    /// Interleaved samples.
    std::span<const std::int16_t> samples() const { return samples_; }
    /// Largest absolute sample as a fraction of full scale (0 for silence, 1 at full scale).
    float peak() const { return peak_; }
    /// Unique for the life of the process; backends key their converted copies by it.
    std::uint64_t id() const { return id_; }

private:
    AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int sampleRate);

    std::string name_;
    std::vector<std::int16_t> samples_;
    int channels_;
    int frequency_;
    float peak_ = 0.f;
    std::uint64_t id_;
};

/// Content names a clip by its path ("sounds/click", ".wav" optional); null is no clip.
template <> struct FieldTraits<AudioClipPtr> {
    static std::string KindName() { return "sound clip"; }
    static void Copy(const AudioClipPtr& s, AudioClipPtr& d, const CloneMap&) { d = s; }
    static void Read(const nlohmann::json& v, AudioClipPtr& d, FieldReader& r);
    static nlohmann::json Write(const AudioClipPtr& s, FieldWriter&);
    static const FieldCodec& Codec();
};

} // namespace engine
