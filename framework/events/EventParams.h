#pragma once

namespace tarvix::common {

/// Base of typed event payloads: an event keyed by its payload's type.
class EventParams {
public:
    virtual ~EventParams() = default;
};

} // namespace tarvix::common
