#pragma once

#include "framework/manager/Manager.h"

namespace floatfall {

/// A manager of the match scene without phases of its own; nothing reads it.
class PlayerManager : public tarvix::common::Manager {
public:
    /// The root manager's PlayerManager, asked again once the cached one is gone.
    static PlayerManager* Instance();
};

} // namespace floatfall
