#pragma once

namespace floatfall {

/// What took a character out of the match.
enum class DeathCause {
    None,   // alive, or never died
    Water,  // entered the water
    Fall,   // dropped below the death height without touching water
    Weapon, // a blade or a saw (the killer object tells which)
    Train,
};

} // namespace floatfall
