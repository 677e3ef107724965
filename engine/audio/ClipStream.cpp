/*
 * Presents a clip to SDL as a seekable WAV file without building that file in memory. The
 * callbacks of one SDL_RWops share a heap-allocated ClipStream, which holds the clip, a header
 * made at opening and a byte position. Read takes bytes below WavHeaderBytes from the header and
 * later ones from the samples, Seek moves the position, and Close frees both objects.
 */
#include "engine/audio/ClipStream.h"

#include "engine/audio/WavFile.h"

#include <SDL_endian.h>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

struct ClipStream {
    AudioClipPtr clip;
    std::array<std::uint8_t, WavHeaderBytes> header;
    Sint64 position = 0;

    Sint64 size() const {
        // Two bytes a sample after the header: 1000 stereo frames are 2000 samples, so 4000 bytes
        // follow it.
        return static_cast<Sint64>(WavHeaderBytes + clip->samples().size() * sizeof(std::int16_t));
    }
};

ClipStream& Of(SDL_RWops* rw) {
    return *static_cast<ClipStream*>(rw->hidden.unknown.data1);
}

Sint64 Size(SDL_RWops* rw) {
    return Of(rw).size();
}

Sint64 Seek(SDL_RWops* rw, Sint64 offset, int whence) {
    ClipStream& s = Of(rw);
    const Sint64 from = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? s.position : s.size();
    if (from + offset < 0) return SDL_SetError("seek before the start of a sound clip");
    // A seek past the end stops at the end. The position thus stays within 0..size(), which keeps
    // Read's end from falling before it.
    s.position = std::min(from + offset, s.size());
    return s.position;
}

size_t Read(SDL_RWops* rw, void* to, size_t size, size_t count) {
    ClipStream& s = Of(rw);
    if (size == 0) return 0;
    const auto wanted = static_cast<Sint64>(size * count);
    const Sint64 end = std::min(s.position + wanted, s.size());
    auto* out = static_cast<std::uint8_t*>(to);
    const std::span<const std::int16_t> samples = s.clip->samples();
    // At most two passes: one for what is left of the header, one for the samples, so a read may
    // cross the boundary.
    for (Sint64 at = s.position; at < end;) {
        if (at < static_cast<Sint64>(WavHeaderBytes)) {
            const Sint64 n = std::min<Sint64>(end, WavHeaderBytes) - at;
            std::memcpy(out, s.header.data() + at, static_cast<std::size_t>(n));
            out += n;
            at += n;
            continue;
        }
        const Sint64 n = end - at;
        // A byte offset into the sample data, not a sample index; it may be odd when a read starts
        // in the middle of a sample.
        const auto first = static_cast<std::size_t>(at) - WavHeaderBytes;
        // WAV is little-endian; the clip holds the machine's order.
        if constexpr (SDL_BYTEORDER == SDL_LIL_ENDIAN) {
            std::memcpy(out, reinterpret_cast<const std::uint8_t*>(samples.data()) + first,
                        static_cast<std::size_t>(n));
        } else {
            // Even offsets give the low byte and odd ones the high byte: offset 5 is sample 2
            // shifted by 8.
            for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i)
                out[i] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(samples[(first + i) / 2]) >>
                                                   (8 * ((first + i) & 1)));
        }
        out += n;
        at += n;
    }
    const Sint64 read = end - s.position;
    s.position = end;
    // The result counts whole objects: 10 bytes copied at size 4 return 2, though the position has
    // moved by 10.
    return static_cast<size_t>(read) / size;
}

size_t Write(SDL_RWops*, const void*, size_t, size_t) {
    SDL_SetError("a sound clip's stream is read-only");
    return 0;
}

int Close(SDL_RWops* rw) {
    // Of reads through rw, so the stream, and with it the hold on the clip, goes before rw itself.
    delete &Of(rw);
    SDL_FreeRW(rw);
    return 0;
}

} // namespace

SDL_RWops* OpenClipAsWav(AudioClipPtr clip) {
    if (!clip) return nullptr;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    auto* stream =
        new ClipStream{clip, WavHeader(clip->samples().size(), clip->channels(), clip->frequency())};
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = stream;
    rw->size = Size;
    rw->seek = Seek;
    rw->read = Read;
    rw->write = Write;
    rw->close = Close;
    return rw;
}

} // namespace engine
