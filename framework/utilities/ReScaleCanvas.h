#pragma once

#include "engine/core/Component.h"

namespace tarvix::common {

/// Fits a canvas to the screen's aspect when it starts: tall phones (width / height at most
/// `ratioMin`) match the width, screens at `ratioMax` or wider match the height, linearly between.
/// Sits on a canvas with a CanvasScaler.
class ReScaleCanvas : public engine::Behaviour {
public:
    /// The layout's reference size; not used by the computation.
    int w = 1080;
    int h = 1920;
    float ratioMin = 0.45f;
    float ratioMax = 0.75f;

    void Start() override;
    /// The scaler's width-or-height matching for a screen of `width` × `height` pixels.
    float Matching(int width, int height) const;
};

} // namespace tarvix::common
