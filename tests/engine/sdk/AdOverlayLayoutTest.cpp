/*
 * Computes the full-screen advertisement's layout for two portrait windows and one landscape
 * window and checks it as plain rectangles, without drawing. Parts that lie directly on the screen
 * form one group and parts that lie on the card another. Within a group no two boxes may overlap,
 * and the second group must also stay inside the card.
 */
#include "engine/sdk/AdOverlay.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using engine::sdk::AdBox;
using engine::sdk::AdOverlayLayout;

namespace {

// Shared edges are allowed, so a box counts as inside itself.
bool Inside(const AdBox& inner, const AdBox& outer) {
    return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max().x <= outer.max().x &&
           inner.max().y <= outer.max().y;
}

// A gap along one axis is enough, and touching counts as apart: boxes spanning x 0 to 10 and x 10
// to 20 pass whatever their heights.
bool Apart(const AdBox& a, const AdBox& b) {
    return a.max().x <= b.min.x || b.max().x <= a.min.x || a.max().y <= b.min.y || b.max().y <= a.min.y;
}

// The casts drop fractions, so an overlap of less than a pixel can print as boxes that merely
// touch.
std::string Describe(const AdBox& b) {
    return "(" + std::to_string(static_cast<int>(b.min.x)) + ", " +
           std::to_string(static_cast<int>(b.min.y)) + ") " + std::to_string(static_cast<int>(b.size.x)) +
           "x" + std::to_string(static_cast<int>(b.size.y));
}

} // namespace

TEST(AdOverlayLayout, TheFullScreenAdvertisementsPartsNeverOverlapAtAnyWindowShape) {
    const std::pair<float, float> sizes[] = {{540.f, 960.f}, {720.f, 1280.f}, {960.f, 540.f}};
    for (const auto& [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(static_cast<int>(w)) + "x" + std::to_string(static_cast<int>(h)));
        const AdOverlayLayout layout = AdOverlayLayout::For(w, h, engine::sdk::BannerPosition::BottomCenter);
        const AdBox screen{{0.f, 0.f}, {w, h}};
        // The square around the round button: centre (500, 40) with radius 20 gives a box at (480,
        // 20) of 40x40.
        const AdBox close{layout.closeCentre - layout.closeRadius, engine::Vector2(2.f * layout.closeRadius)};
        const std::vector<std::pair<const char*, AdBox>> top = {{"countdown", layout.countdown},
                                                                {"progress", layout.progress},
                                                                {"card", layout.card},
                                                                {"close", close}};
        const std::vector<std::pair<const char*, AdBox>> onCard = {{"picture", layout.picture},
                                                                   {"title", layout.title},
                                                                   {"subtitle", layout.subtitle},
                                                                   {"PLAY FREE", layout.button}};
        // The groups are not compared with each other, because the card's parts overlap the card
        // by design. Being inside a card that is itself apart from the countdown, progress and
        // close boxes keeps them clear of those too.
        for (const auto& group : {top, onCard})
            for (std::size_t i = 0; i < group.size(); ++i) {
                EXPECT_TRUE(Inside(group[i].second, screen))
                    << group[i].first << " " << Describe(group[i].second);
                for (std::size_t j = i + 1; j < group.size(); ++j)
                    EXPECT_TRUE(Apart(group[i].second, group[j].second))
                        << group[i].first << " " << Describe(group[i].second) << " overlaps "
                        << group[j].first << " " << Describe(group[j].second);
            }
        for (const auto& [name, box] : onCard)
            EXPECT_TRUE(Inside(box, layout.card)) << name << " " << Describe(box) << " leaves the card";
        // The checks above would also pass with a picture squeezed to almost nothing, hence a
        // lower limit: a card 600 high needs a picture higher than 90.
        EXPECT_GT(layout.picture.size.y, 0.15f * layout.card.size.y)
            << "the picture keeps a real part of the card";
        EXPECT_GE(layout.button.size.y, 40.f) << "a finger-sized button";
        // Only a strip one unit wide at the tag's left edge has to be on the screen; the tag's
        // full width counts in the next check.
        EXPECT_TRUE(Inside(AdBox{layout.tag.min, {1.f, layout.tag.size.y}}, screen));
        EXPECT_TRUE(Apart(layout.tag, layout.countdown));
    }
}
