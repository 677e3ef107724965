#pragma once

namespace arena {

/// What happened in a run, so that a reader can tell the scene really ran (and two runs of one
/// seed can be checked to have done the same work).
struct ArenaCounters {
    long long steps = 0;             ///< physics steps run
    long long respawns = 0;          ///< characters that fell below the respawn height and came back
    long long rays = 0;              ///< ground rays cast
    long long rayHits = 0;           ///< of those, the ones that hit a platform
    long long triggerEntries = 0;    ///< characters entering a hazard's trigger
    long long characterContacts = 0; ///< touches begun between two characters (each pair once)
    long long pathQueries = 0;
    long long emptyPaths = 0;     ///< queries that gave no complete path
    long long cornersReached = 0; ///< path corners walked to, not counting each path's start
    long long targetsReached = 0; ///< paths walked to their end
    long long replans = 0;        ///< paths dropped because the mesh was rebuilt

    friend bool operator==(const ArenaCounters&, const ArenaCounters&) = default;

    /// Share of the ground rays that hit a platform, 0..1.
    double RayHitShare() const {
        return rays > 0 ? static_cast<double>(rayHits) / static_cast<double>(rays) : 0.0;
    }
};

} // namespace arena
