/*
 * Plays voices through SDL_mixer and opens and closes its device. Start sends a streamed sound to
 * the mixer's single music slot and other sounds to a channel, using a converted copy that
 * ChunkFor finds or makes. Voices and channels are mapped both ways; Update clears the entries of
 * sounds that have ended, and Release those of a stopped or replaced voice. Pauses of single
 * voices and the global pause are recorded apart, so lifting one does not lift the other.
 */
#include "engine/audio/MixerAudioBackend.h"

#include "engine/audio/ClipStream.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

namespace {

int MixerVolume(float gain) {
    // Adding 0.5 rounds to the nearest step: with a maximum of 128, gain 0.7 is 89.6 and becomes
    // 90 instead of 89.
    return static_cast<int>(std::clamp(gain, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f);
}

/// Effects are device-format copies of their clips on mixer channels, four times the size of the
/// clips at the usual 22 kHz mono against a 44.1 kHz stereo device: the copies of clips that are
/// not playing are kept up to IdleChunkBytes, the most recently played first, and made again when
/// needed. Music is one Mix_Music that streams its clip's own samples as a WAV file (ClipStream).
class MixerAudioBackend final : public AudioBackend {
public:
    static constexpr int ChannelCount = 32;
    static constexpr std::size_t IdleChunkBytes = std::size_t(256) << 10;

    MixerAudioBackend() {
        Mix_AllocateChannels(ChannelCount);
        // The device must be open by now. Its actual format may differ from the one requested, and
        // ChunkFor converts to what is reported here.
        Mix_QuerySpec(&deviceFrequency_, &deviceFormat_, &deviceChannels_);
        channelOwner_.assign(ChannelCount, 0);
    }

    ~MixerAudioBackend() override {
        // After SDL_Quit the device is gone already; only the memory is left to free.
        const bool open = SDL_WasInit(SDL_INIT_AUDIO) != 0;
        if (open) {
            // Playback halts before the chunks are freed, so the mixer does not read memory that
            // is going away.
            Mix_HaltChannel(-1);
            Mix_HaltMusic();
        }
        if (music_) Mix_FreeMusic(music_);
        for (auto& [id, chunk] : chunks_)
            Mix_FreeChunk(chunk.chunk);
        if (open) {
            Mix_CloseAudio();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    const char* name() const override { return "mixer"; }

    VoiceId Start(const VoiceDesc& desc) override {
        if (!desc.clip) return 0;
        return desc.stream ? StartMusic(desc) : StartChannel(desc);
    }

    void Stop(VoiceId voice) override {
        // musicVoice_ is 0 when no music plays, so without the first test id 0 would match it. The
        // loaded music stays, ready for the same clip to start again.
        if (voice != 0 && voice == musicVoice_) {
            Mix_HaltMusic();
            pausedOneByOne_.erase(musicVoice_);
            musicVoice_ = 0;
        } else if (int channel = ChannelOf(voice); channel >= 0) {
            Mix_HaltChannel(channel);
            Release(voice);
        }
    }

    void SetPaused(VoiceId voice, bool paused) override {
        // Ids that no longer name a voice are ignored, which keeps them from piling up in
        // pausedOneByOne_.
        if (voice == 0 || (voice != musicVoice_ && ChannelOf(voice) < 0)) return;
        if (paused)
            pausedOneByOne_.insert(voice);
        else
            pausedOneByOne_.erase(voice);
        // During a global pause just the set changes. A voice unpaused now stays held until
        // SetAllPaused(false), which resumes the voices not in the set.
        if (!allPaused_) Hold(voice, paused);
    }

    void SetAllPaused(bool paused) override {
        if (paused == allPaused_) return;
        allPaused_ = paused;
        // Voices paused on their own are skipped both ways: with A paused alone and B playing, a
        // global pause holds B, and lifting it resumes B and leaves A held.
        if (musicVoice_ && !pausedOneByOne_.contains(musicVoice_)) Hold(musicVoice_, paused);
        for (const auto& [voice, channel] : voices_)
            if (!pausedOneByOne_.contains(voice)) Hold(voice, paused);
    }

    void SetGain(VoiceId voice, float gain) override {
        if (voice != 0 && voice == musicVoice_)
            Mix_VolumeMusic(MixerVolume(gain));
        else if (int channel = ChannelOf(voice); channel >= 0)
            Mix_Volume(channel, MixerVolume(gain));
    }

    bool IsPlaying(VoiceId voice) const override {
        if (voice == 0) return false;
        if (voice == musicVoice_) return Mix_PlayingMusic() != 0;
        const int channel = ChannelOf(voice);
        return channel >= 0 && Mix_Playing(channel) != 0;
    }

    void Update(float) override {
        for (auto it = voices_.begin(); it != voices_.end();) {
            // Mix_Playing counts a paused channel as playing, so held voices keep their entries.
            if (Mix_Playing(it->second) == 0) {
                channelOwner_[it->second] = 0;
                pausedOneByOne_.erase(it->first);
                it = voices_.erase(it);
            } else {
                ++it;
            }
        }
        if (musicVoice_ && !Mix_PlayingMusic()) musicVoice_ = 0;
    }

    void StopAll() override {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        voices_.clear();
        channelOwner_.assign(ChannelCount, 0);
        musicVoice_ = 0;
        pausedOneByOne_.clear();
    }

private:
    struct Chunk {
        AudioClipPtr clip;      // keeps the id unique while the copy exists
        std::vector<Uint8> pcm; // device format; Mix_QuickLoad_RAW does not copy it
        Mix_Chunk* chunk = nullptr;
        std::uint64_t lastPlayed = 0;
    };

    // Acts on the mixer alone; the callers keep pausedOneByOne_ and allPaused_ up to date.
    void Hold(VoiceId voice, bool paused) {
        if (voice == musicVoice_)
            paused ? Mix_PauseMusic() : Mix_ResumeMusic();
        else if (int channel = ChannelOf(voice); channel >= 0)
            paused ? Mix_Pause(channel) : Mix_Resume(channel);
    }

    int ChannelOf(VoiceId voice) const {
        auto it = voices_.find(voice);
        return it == voices_.end() ? -1 : it->second;
    }

    void Release(VoiceId voice) {
        pausedOneByOne_.erase(voice);
        if (auto it = voices_.find(voice); it != voices_.end()) {
            channelOwner_[it->second] = 0;
            voices_.erase(it);
        }
    }

    // Returns the device-format copy of the clip, cached by clip id, or null when the clip is
    // empty or cannot be converted.
    Mix_Chunk* ChunkFor(const AudioClipPtr& clip) {
        if (auto it = chunks_.find(clip->id()); it != chunks_.end()) {
            it->second.lastPlayed = ++plays_;
            return it->second.chunk;
        }
        // Idle copies go before the new one is allocated, so the new copy is not part of the limit
        // yet.
        ForgetIdleChunks();
        const auto samples = clip->samples();
        if (samples.empty()) return nullptr;
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels()), clip->frequency(),
                              deviceFormat_, static_cast<Uint8>(deviceChannels_), deviceFrequency_) < 0) {
            Log::Error("Sound clip \"{}\" cannot be converted for the device: {}", clip->name(),
                       SDL_GetError());
            return nullptr;
        }
        const std::size_t bytes = samples.size() * sizeof(std::int16_t);
        Chunk entry;
        entry.clip = clip;
        // SDL_ConvertAudio works in place and needs len * len_mult bytes. A second of 22050 Hz
        // mono is 44100 bytes and grows to about 176400 at 44100 Hz stereo, both 16-bit.
        entry.pcm.resize(bytes * static_cast<std::size_t>(cvt.len_mult));
        std::memcpy(entry.pcm.data(), samples.data(), bytes);
        Uint32 length = static_cast<Uint32>(bytes);
        if (cvt.needed) {
            cvt.buf = entry.pcm.data();
            cvt.len = static_cast<int>(bytes);
            if (SDL_ConvertAudio(&cvt) < 0) {
                Log::Error("Sound clip \"{}\" cannot be converted for the device: {}", clip->name(),
                           SDL_GetError());
                return nullptr;
            }
            // The converted sound may be shorter than the buffer, so the mixer is given the
            // converted length and not pcm.size().
            length = static_cast<Uint32>(cvt.len_cvt);
        }
        entry.chunk = Mix_QuickLoad_RAW(entry.pcm.data(), length);
        if (!entry.chunk) {
            Log::Error("Sound clip \"{}\" cannot be handed to the mixer: {}", clip->name(), Mix_GetError());
            return nullptr;
        }
        Mix_Chunk* chunk = entry.chunk;
        entry.lastPlayed = ++plays_;
        // Moving the vector keeps its heap buffer, so the address the mixer chunk holds stays
        // right. Copying the entry instead would leave the chunk pointing at freed memory.
        chunks_.emplace(clip->id(), std::move(entry));
        return chunk;
    }

    /// Frees the copies of clips no channel holds (a paused channel counts as playing), beyond the
    /// most recently played IdleChunkBytes of them.
    void ForgetIdleChunks() {
        std::unordered_set<const Mix_Chunk*> held;
        // Mix_GetChunk may still name a channel's last chunk after it has ended, hence the
        // Mix_Playing test.
        for (int c = 0; c < ChannelCount; ++c)
            if (Mix_Playing(c)) held.insert(Mix_GetChunk(c));
        std::vector<std::pair<std::uint64_t, std::uint64_t>> idle; // last played, clip id
        for (const auto& [id, entry] : chunks_)
            if (!held.contains(entry.chunk)) idle.emplace_back(entry.lastPlayed, id);
        std::sort(idle.begin(), idle.end(), std::greater<>());
        std::size_t kept = 0;
        for (const auto& [lastPlayed, id] : idle) {
            auto it = chunks_.find(id);
            kept += it->second.pcm.size();
            // Freed sizes stay in the total. Idle copies of 100, 120, 80 and 20 KiB, newest first,
            // add up to 100, 220, 300 and 320, so the last two go, although 20 would still fit
            // beside the first two.
            if (kept <= IdleChunkBytes) continue;
            // The chunk points into the entry's pcm, so it is freed first; erasing the entry then
            // releases the samples.
            Mix_FreeChunk(it->second.chunk);
            chunks_.erase(it);
        }
    }

    VoiceId StartChannel(const VoiceDesc& desc) {
        Mix_Chunk* chunk = ChunkFor(desc.clip);
        if (!chunk) return 0;
        // Pick the channel ourselves so its volume is set before the first sample is mixed.
        int channel = -1;
        for (int c = 0; c < ChannelCount && channel < 0; ++c)
            if (!Mix_Playing(c)) channel = c;
        if (channel < 0) return 0; // every channel busy: the sound is dropped, as on any mixer
        // The channel's last voice may have ended since the last Update. Its entry must go, or its
        // old id would still lead to this channel and a Stop on it would cut the new sound. For a
        // free channel the owner is 0 and nothing is found.
        Release(channelOwner_[channel]);
        Mix_Volume(channel, MixerVolume(desc.gain));
        // The count here is of extra repeats, so 0 plays once and -1 loops without end;
        // Mix_PlayMusic below takes 1 for once.
        if (Mix_PlayChannel(channel, chunk, desc.loop ? -1 : 0) < 0) return 0;
        if (allPaused_) Mix_Pause(channel);
        const VoiceId id = NewVoiceId();
        voices_[id] = channel;
        channelOwner_[channel] = id;
        return id;
    }

    VoiceId StartMusic(const VoiceDesc& desc) {
        // Another clip needs a new stream. The same clip keeps its loaded music, which
        // Mix_PlayMusic starts again from the beginning.
        if (music_ && musicClip_ != desc.clip->id()) {
            Mix_HaltMusic();
            Mix_FreeMusic(music_);
            music_ = nullptr;
        }
        if (!music_) {
            SDL_RWops* rw = OpenClipAsWav(desc.clip);
            // The 1 makes the mixer own rw, so it closes the stream and drops the hold on the clip
            // when the music is freed.
            music_ = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
            if (!music_) {
                Log::Error("Music \"{}\" cannot be streamed: {}", desc.clip->name(), Mix_GetError());
                return 0;
            }
            musicClip_ = desc.clip->id();
        }
        Mix_VolumeMusic(MixerVolume(desc.gain));
        if (Mix_PlayMusic(music_, desc.loop ? -1 : 1) < 0) {
            Log::Error("Music \"{}\" cannot be played: {}", desc.clip->name(), Mix_GetError());
            return 0;
        }
        if (allPaused_) Mix_PauseMusic();
        // The voice being replaced loses its pause, and its id no longer matches the music, so
        // later calls with it do nothing.
        pausedOneByOne_.erase(musicVoice_);
        musicVoice_ = NewVoiceId();
        return musicVoice_;
    }

    int deviceFrequency_ = 0;
    Uint16 deviceFormat_ = 0;
    int deviceChannels_ = 0;
    std::unordered_map<std::uint64_t, Chunk> chunks_; // by clip id
    std::uint64_t plays_ = 0;                         // orders the chunks by when they last played
    std::unordered_map<VoiceId, int> voices_;         // channel voices → channel
    std::vector<VoiceId> channelOwner_;               // channel → voice, 0 when free
    Mix_Music* music_ = nullptr;
    // Meaningful while music_ is set; StartMusic compares it to decide whether the loaded music
    // can be reused.
    std::uint64_t musicClip_ = 0;
    VoiceId musicVoice_ = 0;
    std::unordered_set<VoiceId> pausedOneByOne_;
    bool allPaused_ = false;
};

} // namespace

std::string OpenSoundDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
    // A buffer of 1024 frames at 44100 Hz lasts about 23 ms.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        // The message is copied before the subsystem is shut down, since later SDL calls may
        // replace it.
        std::string problem = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return problem;
    }
    return {};
}

std::unique_ptr<AudioBackend> CreateMixerAudioBackend(std::string* error) {
    return CreateMixerAudioBackend(OpenSoundDevice(), error);
}

std::unique_ptr<AudioBackend> CreateMixerAudioBackend(const std::string& deviceProblem, std::string* error) {
    if (!deviceProblem.empty()) {
        Log::Warning("No sound device ({}); using SDL's dummy audio driver", deviceProblem);
        // The override priority beats a driver chosen through the environment. The hint has to be
        // set before OpenSoundDevice, because the driver is picked when the audio subsystem
        // starts.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (std::string again = OpenSoundDevice(); !again.empty()) {
            if (error) *error = deviceProblem + "; dummy driver: " + again;
            return nullptr;
        }
    }
    Log::Info("Sound through SDL_mixer on the \"{}\" audio driver", SDL_GetCurrentAudioDriver());
    // The device is open on both paths here, as the constructor requires, and the new backend
    // takes over closing it.
    return std::make_unique<MixerAudioBackend>();
}

} // namespace engine
