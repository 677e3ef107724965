#pragma once

#include "engine/core/Math.h"
#include "engine/sdk/AdMediation.h"

namespace engine::sdk {

/// A rectangle of the advertisement's drawing: bottom-left corner and size, in screen points.
struct AdBox {
    Vector2 min{0.f};
    Vector2 size{0.f};
    Vector2 max() const { return min + size; }
    Vector2 centre() const { return min + size * 0.5f; }
};

/// Where the parts of a shown advertisement sit on a screen of `width` × `height` pixels, in
/// screen points (origin bottom left, y up), so drawing, the close button and tests agree. A text's
/// box is as tall as its pixel size and as wide as the space it is centred in.
struct AdOverlayLayout {
    Vector2 closeCentre{0.f};
    float closeRadius = 0.f;
    /// The banner strip: bottom-left corner and size.
    Vector2 bannerMin{0.f};
    Vector2 bannerSize{0.f};

    // The full-screen advertisement, top to bottom.
    AdBox tag;       // "Advertisement"
    AdBox countdown; // "Reward in 12 s"
    AdBox progress;  // the bar under the countdown
    AdBox card;      // the advertised game: its picture, title, line and button
    AdBox picture;
    AdBox title;
    AdBox subtitle;
    AdBox button; // "PLAY FREE"
    float buttonTextSize = 0.f;

    static AdOverlayLayout For(float width, float height, BannerPosition bannerPosition);
    bool HitsClose(Vector2 point) const;
};

/// Draws the shown full-screen advertisement ("Advertisement", its countdown, a close button) and
/// the banner strip with ImGui over the frame. Main thread, inside an open ImGui frame.
void DrawAdOverlay(const std::optional<ShownAd>& ad, const std::optional<ShownBanner>& banner);

} // namespace engine::sdk
