/*
 * Turns the state of a shown advertisement into ImGui draw calls. One pure layout function
 * computes the boxes from the screen size, in points with y up; the drawing helpers flip them into
 * ImGui's y-down pixels and fill in shapes and text. Nothing is kept between frames, so each call
 * lays the picture out again from the size and the ad it is given. The hit test for the close
 * button reads the same layout, so it matches the picture as long as both are built from the same
 * width and height.
 */
#include "engine/sdk/AdOverlay.h"

#include "engine/render/ImGuiLayer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine::sdk {

// Sizes mostly follow the shorter side, so they hold in portrait and landscape alike. At 1080 ×
// 1920 the unit is 1080, which gives a close radius of 54 and a banner 972 wide.
AdOverlayLayout AdOverlayLayout::For(float width, float height, BannerPosition bannerPosition) {
    AdOverlayLayout layout;
    const float unit = std::min(width, height);
    // The floor of 18 takes over once the shorter side is under 360, keeping the button large
    // enough to press.
    layout.closeRadius = std::max(18.f, unit * 0.05f);
    const float margin = layout.closeRadius * 0.6f;
    layout.closeCentre = {width - margin - layout.closeRadius, height - margin - layout.closeRadius};
    const float bannerWidth = std::min(width, unit * 0.9f);
    layout.bannerSize = {bannerWidth, bannerWidth * 0.156f};
    // With y up, 0 is the bottom edge; a top banner starts one banner height below the upper edge.
    const float bannerY = bannerPosition == BannerPosition::BottomCenter ? 0.f : height - layout.bannerSize.y;
    layout.bannerMin = {(width - bannerWidth) * 0.5f, bannerY};

    // Along the top: the tag at the left, the countdown and its bar in the middle, the close button
    // at the right.
    const float tagSize = unit * 0.045f;
    // The width stays 0 because it depends on the measured text, which is known only when drawing.
    // The 16 extra points of height are padding that DrawFullscreen subtracts again to recover the
    // text size, so the two numbers must change together.
    layout.tag = {{unit * 0.04f, height - unit * 0.06f - tagSize * 0.5f - 8.f}, {0.f, tagSize + 16.f}};
    const float countdownSize = unit * 0.05f;
    layout.countdown = {{width * 0.15f, height - height * 0.14f - countdownSize * 0.5f},
                        {width * 0.7f, countdownSize}};
    layout.progress = {{width * 0.15f, height - height * 0.18f - 10.f}, {width * 0.7f, 10.f}};

    // The card fills the middle; below its picture sit the title, a line and the button, sized
    // from the card's height too, so a wide window's short card still holds them one under another.
    layout.card = {{width * 0.1f, height * 0.22f}, {width * 0.8f, height * 0.52f}};
    // At 1920 × 1080 the card is 561.6 high, so this is 786.24 instead of 1080. The rows from the
    // card's lower edge to the picture take 0.41 of it, about 322, which leaves about 219 for the
    // picture after the inset.
    const float cardUnit = std::min(unit, layout.card.size.y * 1.4f);
    const float inset = 20.f;
    const float gap = cardUnit * 0.025f;
    const float innerWidth = layout.card.size.x - 2.f * inset;
    const Vector2 buttonSize{cardUnit * 0.44f, cardUnit * 0.11f};
    // The column is built upwards from the card's lower edge: button, subtitle, title, then
    // picture. Each box starts from the top of the one before, so this order of assignments
    // matters.
    layout.button = {{layout.card.centre().x - buttonSize.x * 0.5f, layout.card.min.y + cardUnit * 0.06f},
                     buttonSize};
    layout.buttonTextSize = cardUnit * 0.05f;
    const float subtitleSize = cardUnit * 0.04f;
    layout.subtitle = {{layout.card.min.x + inset, layout.button.max().y + 2.f * gap},
                       {innerWidth, subtitleSize}};
    const float titleSize = cardUnit * 0.075f;
    layout.title = {{layout.card.min.x + inset, layout.subtitle.max().y + gap}, {innerWidth, titleSize}};
    const float pictureBottom = layout.title.max().y + 2.f * gap;
    // The picture takes whatever height remains; the clamp keeps a very short card from giving it
    // a negative size.
    layout.picture = {{layout.card.min.x + inset, pictureBottom},
                      {innerWidth, std::max(0.f, layout.card.max().y - inset - pictureBottom)}};
    return layout;
}

bool AdOverlayLayout::HitsClose(Vector2 point) const {
    // A little larger than drawn: fingers are wider than the cross.
    const Vector2 d = point - closeCentre;
    // Compares squared distances, so no root is needed; 1.44 is 1.2 squared, so a radius of 54
    // accepts points up to 64.8 away.
    return d.x * d.x + d.y * d.y <= closeRadius * closeRadius * 1.44f;
}

namespace {

ImU32 Rgba(int r, int g, int b, int a = 255) {
    return IM_COL32(r, g, b, a);
}

// Screen points (origin bottom left) to ImGui's pixels (origin top left).
ImVec2 Px(Vector2 p, float height) {
    return {p.x, height - p.y};
}

// A box's top-left and bottom-right corners in ImGui's pixels.
ImVec2 TopLeft(const AdBox& box, float height) {
    // The flip turns the larger y into the upper edge, so the top-left corner pairs min.x with
    // max().y.
    return Px({box.min.x, box.max().y}, height);
}
ImVec2 BottomRight(const AdBox& box, float height) {
    return Px({box.max().x, box.min.y}, height);
}

void CentredText(ImDrawList& list, const std::string& text, float pixelSize, bool bold, ImVec2 centre,
                 ImU32 colour) {
    // Measured with the same size and weight as it is drawn with below; a mismatch would shift the
    // text off centre.
    const ImVec2 size = ImGuiLayer::CalcTextSize(text, pixelSize, 0.f, bold);
    list.AddText(ImGuiLayer::FontForSize(pixelSize, bold), pixelSize,
                 ImVec2(centre.x - size.x * 0.5f, centre.y - size.y * 0.5f), colour, text.c_str());
}

// The advertised game's picture, in proportion to its box: the card shows it large, the banner as
// its icon.
void DrawLandscape(ImDrawList& list, ImVec2 min, ImVec2 max) {
    // Works in ImGui's pixels with y down, so a smaller fraction of h is higher up. Later shapes
    // cover earlier ones: the hills go over the sky and sun, and the right hill over the left.
    const float w = max.x - min.x, h = max.y - min.y;
    list.AddRectFilledMultiColor(min, max, Rgba(120, 200, 255), Rgba(120, 200, 255), Rgba(255, 220, 170),
                                 Rgba(255, 220, 170));
    list.AddCircleFilled(ImVec2(min.x + w * 0.75f, min.y + h * 0.3f), std::min(w, h) * 0.13f,
                         Rgba(255, 236, 120), 32);
    list.AddTriangleFilled(ImVec2(min.x, max.y), ImVec2(min.x + w * 0.35f, min.y + h * 0.24f),
                           ImVec2(min.x + w * 0.7f, max.y), Rgba(90, 160, 110));
    list.AddTriangleFilled(ImVec2(min.x + w * 0.4f, max.y), ImVec2(min.x + w * 0.72f, min.y + h * 0.4f),
                           ImVec2(max.x, max.y), Rgba(60, 130, 95));
}

void DrawFullscreen(ImDrawList& list, const ShownAd& ad, float w, float h) {
    // The banner position affects only the banner fields, which are not read here, so either value
    // would do.
    const AdOverlayLayout layout = AdOverlayLayout::For(w, h, BannerPosition::BottomCenter);
    const float unit = std::min(w, h);
    list.AddRectFilledMultiColor(ImVec2(0, 0), ImVec2(w, h), Rgba(24, 32, 78), Rgba(24, 32, 78),
                                 Rgba(92, 36, 110), Rgba(92, 36, 110));

    // The tag and the countdown along the top.
    const std::string tag = "Advertisement";
    const float tagSize = layout.tag.size.y - 16.f;
    const ImVec2 tagText = ImGuiLayer::CalcTextSize(tag, tagSize, 0.f, true);
    const ImVec2 tagMin = TopLeft(layout.tag, h);
    list.AddRectFilled(tagMin, ImVec2(tagMin.x + tagText.x + 24.f, tagMin.y + layout.tag.size.y),
                       Rgba(255, 204, 64), 8.f);
    list.AddText(ImGuiLayer::FontForSize(tagSize, true), tagSize,
                 ImVec2(tagMin.x + 12.f, tagMin.y + (layout.tag.size.y - tagText.y) * 0.5f), Rgba(40, 30, 10),
                 tag.c_str());

    // Rounding up keeps the count at 1 until the time is really over: 4.2 s left reads 5, 0.1 s
    // reads 1, and the closing text appears only at 0.
    const int seconds = static_cast<int>(std::ceil(ad.remainingSeconds));
    std::string countdown;
    if (ad.rewarded)
        countdown = seconds > 0 ? "Reward in " + std::to_string(seconds) + " s" : "Reward earned!";
    else
        countdown = seconds > 0 ? "Ad ends in " + std::to_string(seconds) + " s" : "Ad finished";
    CentredText(list, countdown, layout.countdown.size.y, true, Px(layout.countdown.centre(), h),
                Rgba(255, 255, 255));
    // Progress of the video under the countdown.
    const ImVec2 barMin = TopLeft(layout.progress, h), barMax = BottomRight(layout.progress, h);
    // The filled share of the bar: 6 s left of 15 gives 0.6. A duration of 0 counts as finished,
    // which avoids dividing by zero.
    const float done =
        ad.durationSeconds > 0.0 ? static_cast<float>(1.0 - ad.remainingSeconds / ad.durationSeconds) : 1.f;
    list.AddRectFilled(barMin, barMax, Rgba(255, 255, 255, 60), 5.f);
    list.AddRectFilled(barMin, ImVec2(barMin.x + (barMax.x - barMin.x) * done, barMax.y), Rgba(255, 204, 64),
                       5.f);

    // The advertised "product": a card with a small landscape, a name and a button.
    list.AddRectFilled(TopLeft(layout.card, h), BottomRight(layout.card, h), Rgba(250, 248, 255),
                       unit * 0.05f);
    DrawLandscape(list, TopLeft(layout.picture, h), BottomRight(layout.picture, h));
    CentredText(list, "Cloud Garden", layout.title.size.y, true, Px(layout.title.centre(), h),
                Rgba(40, 40, 70));
    CentredText(list, "Grow a garden above the clouds", layout.subtitle.size.y, false,
                Px(layout.subtitle.centre(), h), Rgba(90, 90, 120));
    list.AddRectFilled(TopLeft(layout.button, h), BottomRight(layout.button, h), Rgba(60, 190, 110),
                       layout.button.size.y * 0.27f);
    CentredText(list, "PLAY FREE", layout.buttonTextSize, true, Px(layout.button.centre(), h),
                Rgba(255, 255, 255));

    // The close button.
    const ImVec2 c = Px(layout.closeCentre, h);
    const float r = layout.closeRadius;
    list.AddCircleFilled(c, r, Rgba(0, 0, 0, 160), 32);
    list.AddCircle(c, r, Rgba(255, 255, 255, 220), 32, 2.f);
    const float arm = r * 0.42f;
    list.AddLine(ImVec2(c.x - arm, c.y - arm), ImVec2(c.x + arm, c.y + arm), Rgba(255, 255, 255), 3.f);
    list.AddLine(ImVec2(c.x - arm, c.y + arm), ImVec2(c.x + arm, c.y - arm), Rgba(255, 255, 255), 3.f);
}

void DrawBanner(ImDrawList& list, const ShownBanner& banner, float w, float h) {
    const AdOverlayLayout layout = AdOverlayLayout::For(w, h, banner.position);
    // The upper edge in points becomes the smaller y in pixels, as in TopLeft.
    const ImVec2 min = Px({layout.bannerMin.x, layout.bannerMin.y + layout.bannerSize.y}, h);
    const ImVec2 max = Px({layout.bannerMin.x + layout.bannerSize.x, layout.bannerMin.y}, h);
    const Color& bg = banner.background;
    list.AddRectFilled(min, max, ImGui::ColorConvertFloat4ToU32(ImVec4(bg.r, bg.g, bg.b, bg.a)));
    // Everything inside the strip scales with its height. The icon is a square of 0.7 bh, both
    // texts start at 1 bh, and the strip is about 6.4 bh wide, so the button begins near 4.8 bh
    // and the texts have about 3.8 bh before they reach it.
    const float bh = max.y - min.y;
    DrawLandscape(list, ImVec2(min.x + bh * 0.15f, min.y + bh * 0.15f),
                  ImVec2(min.x + bh * 0.85f, max.y - bh * 0.15f));
    list.AddText(ImGuiLayer::FontForSize(bh * 0.3f, true), bh * 0.3f, ImVec2(min.x + bh, min.y + bh * 0.14f),
                 Rgba(255, 255, 255), "Cloud Garden");
    list.AddText(ImGuiLayer::FontForSize(bh * 0.22f), bh * 0.22f, ImVec2(min.x + bh, min.y + bh * 0.55f),
                 Rgba(200, 200, 210), "Advertisement");
    // These corners bound the "OPEN" button, 1.4 bh wide and half the strip high, kept 0.2 bh from
    // the right edge.
    const ImVec2 tagMin(max.x - bh * 1.6f, min.y + bh * 0.25f), tagMax(max.x - bh * 0.2f, max.y - bh * 0.25f);
    list.AddRectFilled(tagMin, tagMax, Rgba(60, 190, 110), bh * 0.1f);
    CentredText(list, "OPEN", bh * 0.26f, true,
                ImVec2((tagMin.x + tagMax.x) * 0.5f, (tagMin.y + tagMax.y) * 0.5f), Rgba(255, 255, 255));
}

} // namespace

void DrawAdOverlay(const std::optional<ShownAd>& ad, const std::optional<ShownBanner>& banner) {
    // The foreground list is rendered above all ImGui windows, so the advertisement covers any
    // interface drawn in the same frame.
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    // A full-screen advertisement replaces the banner for as long as it is shown; with neither
    // present nothing is drawn.
    if (banner && !ad) DrawBanner(list, *banner, size.x, size.y);
    if (ad) DrawFullscreen(list, *ad, size.x, size.y);
}

} // namespace engine::sdk
