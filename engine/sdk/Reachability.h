#pragma once

#include <optional>

namespace engine::sdk {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

/// The device's internet reachability, read from the machine's network interfaces on every call:
/// any interface other than loopback that is up counts as a local network. FLOATFALL_OFFLINE=1
/// forces NotReachable. Thread-safe.
class Reachability {
public:
    static NetworkReachability Current();
    /// True for any reachability but NotReachable.
    static bool isOnline() { return Current() != NetworkReachability::NotReachable; }
    /// Tests fix the answer; nothing restores the machine's.
    static void SetOverride(std::optional<NetworkReachability> value);
};

} // namespace engine::sdk
