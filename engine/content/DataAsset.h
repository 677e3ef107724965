#pragma once

#include "engine/core/Object.h"

namespace engine {

/// Base of the game's data tables (content/resources/<path>.json, e.g. "GameResource"). The
/// loader creates one per path through the type registry, sets its registered fields and keeps
/// it for the life of the process, so every `Resources::Load<T>(path)` returns the same object.
class DataAsset : public Object {
public:
    /// Called once after every field has been read; override for checks that need all fields
    /// at once. Report problems through the returned text (empty when the asset is sound).
    virtual std::string Validate() const { return {}; }
};

} // namespace engine
