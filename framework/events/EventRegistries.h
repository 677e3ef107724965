#pragma once

#include "framework/events/EventObserver.h"
#include "framework/events/EventParams.h"

#include <cstdint>
#include <string>
#include <typeindex>

namespace tarvix::common {

/// EventKey values and plain integer keys share this one registry.
class IntEventObserver : public EventObserver<IntEventObserver, std::int32_t, EventPayload> {};
class StringEventObserver : public EventObserver<StringEventObserver, std::string, EventPayload> {};
/// Keyed by the payload's type; the payload is a pointer to the EventParams (null allowed).
class ParamsEventObserver : public EventObserver<ParamsEventObserver, std::type_index, const EventParams*> {};

} // namespace tarvix::common
