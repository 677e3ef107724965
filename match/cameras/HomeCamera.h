#pragma once

#include "engine/core/Component.h"

namespace floatfall {

/// The home scene's camera: slides to another local height while the shop is open.
class HomeCamera : public engine::Behaviour {
public:
    float close = 5.5f; ///< local height while the shop is closed
    float open = 5.5f;  ///< local height while the shop is open
    float time = 0.5f;  ///< seconds of each slide

    void OnEnable() override;
    void OnDisable() override;
    void OnOpen();
    void OnClose();

private:
    /// Starts a slide to `height` from wherever the camera is now, replacing a running one.
    void SlideTo(float height);
};

} // namespace floatfall
