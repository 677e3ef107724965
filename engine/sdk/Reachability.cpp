/*
 * Answers whether the machine has a network by trying three sources in turn: a fixed override, an
 * environment variable, then the interface list.
 */
#include "engine/sdk/Reachability.h"

#include <cstdlib>
#include <mutex>
#include <string_view>

#include <ifaddrs.h>
#include <net/if.h>

namespace engine::sdk {
namespace {

std::mutex reachabilityMutex;
std::optional<NetworkReachability> override;

bool AnyInterfaceUp() {
    ifaddrs* list = nullptr;
    // A failed query counts as no network, and leaves no list to free.
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (const ifaddrs* a = list; a && !up; a = a->ifa_next)
        up = (a->ifa_flags & IFF_UP) && !(a->ifa_flags & IFF_LOOPBACK);
    freeifaddrs(list);
    return up;
}

} // namespace

NetworkReachability Reachability::Current() {
    {
        std::lock_guard lock(reachabilityMutex);
        if (override) return *override;
    }
    // Only the exact text "1" forces offline; "0" or "true" falls through to the interfaces.
    const char* offline = std::getenv("FLOATFALL_OFFLINE");
    if (offline && std::string_view(offline) == "1") return NetworkReachability::NotReachable;
    return AnyInterfaceUp() ? NetworkReachability::ReachableViaLocalAreaNetwork
                            : NetworkReachability::NotReachable;
}

void Reachability::SetOverride(std::optional<NetworkReachability> value) {
    std::lock_guard lock(reachabilityMutex);
    override = value;
}

} // namespace engine::sdk
