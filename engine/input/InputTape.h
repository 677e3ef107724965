#pragma once

#include "engine/input/InputEvent.h"

#include <vector>

namespace engine {

class ByteReader;
class ByteWriter;

/// The raw input events of one frame in a compact form, for recordings of matches.
class InputTape {
public:
    static void Write(ByteWriter& out, const std::vector<InputEvent>& events);
    /// Throws ByteStreamError on damaged data.
    static std::vector<InputEvent> Read(ByteReader& in);
};

} // namespace engine
