#pragma once

#include <functional>

namespace floatfall {

/// An action without arguments; empty means none.
using AdAction = std::function<void()>;

/// An ad unit as the facade sees it.
class IMedia {
public:
    virtual ~IMedia() = default;
    virtual void Initialize() = 0;
    /// Shows the unit's advertisement; `complete` or `fail` runs later on the main thread.
    virtual void Show(AdAction complete, AdAction fail) = 0;
    virtual void Destroy() = 0;
};

} // namespace floatfall
