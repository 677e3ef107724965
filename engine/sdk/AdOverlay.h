#pragma once

#include "engine/core/Math.h"
#include "engine/sdk/AdMediation.h"

namespace engine::sdk {

/// Where the parts of a shown advertisement sit on a screen of `width` × `height` pixels, in
/// screen points (origin bottom left, y up), so drawing and the close button agree.
struct AdOverlayLayout {
    Vector2 closeCentre{0.f};
    float closeRadius = 0.f;
    /// The banner strip: bottom-left corner and size.
    Vector2 bannerMin{0.f};
    Vector2 bannerSize{0.f};

    static AdOverlayLayout For(float width, float height, BannerPosition bannerPosition);
    bool HitsClose(Vector2 point) const;
};

/// Draws the shown full-screen advertisement ("Advertisement", its countdown, a close button) and
/// the banner strip with ImGui over the frame. Main thread, inside an open ImGui frame.
void DrawAdOverlay(const std::optional<ShownAd>& ad, const std::optional<ShownBanner>& banner);

} // namespace engine::sdk
