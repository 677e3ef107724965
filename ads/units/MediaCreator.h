#pragma once

#include "engine/core/Component.h"

namespace floatfall {

/// Starts the ad facade (Media::Initialize) when created. Content: {"$type": "MediaCreator"}.
class MediaCreator : public engine::Behaviour {
public:
    void Awake() override;
};

} // namespace floatfall
