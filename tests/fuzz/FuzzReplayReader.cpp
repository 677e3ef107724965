// Feeds arbitrary bytes to the replay reader, twice: as a whole file (header, length, checksum,
// compressed recording) and as the recording inside a well-formed container, so the mutations
// reach the start and frame parsing past the checksum. Whatever the bytes, reading must end in a
// replay or a one-line error: never a crash, a hang, a leak, a huge allocation or undefined behaviour.

#include "app/Replay.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    floatfall::Replay whole;
    const auto asFile = floatfall::Replay::Decode(bytes, whole);
    if (!asFile.error.empty() && asFile.error.find('\n') != std::string::npos) __builtin_trap();

    engine::ReplayFile container;
    container.SetHeader("build", "fuzz");
    container.body = std::string(bytes);
    floatfall::Replay inner;
    const auto asBody = floatfall::Replay::Decode(container.Encode(), inner);
    if (asBody.status == floatfall::Replay::Loaded::Status::Ok && inner.frames.empty()) __builtin_trap();
    return 0;
}
