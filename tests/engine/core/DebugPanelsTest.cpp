/*
 * Two panels add themselves to the registry during static initialisation, before a test runs, and
 * the test then checks how the registry lists them, how it answers an unknown name and which lines
 * each panel draws on a recording canvas.
 */
#include "engine/core/DebugPanels.h"

#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace {

// Zulu is added before Alpha, so a registry that merely kept the order of registration would fail
// the sorting check.
[[maybe_unused]] const bool zulu = DebugPanels::Add("Zulu test panel", [](DebugCanvas& c) { c.Text("z"); });
[[maybe_unused]] const bool alpha = DebugPanels::Add("Alpha test panel", [](DebugCanvas& c) {
    c.Box({0.f, 0.f, 0.f}, {1.f, 2.f, 3.f}, {1.f, 0.f, 0.f, 1.f});
    c.Cross({5.f, 5.f, 5.f}, 1.f, {0.f, 1.f, 0.f, 1.f});
});

TEST(DebugPanels, PanelsRegisteredByTheirLayersAreListedByNameAndDrawnOnRequest) {
    const auto& all = DebugPanels::All();
    ASSERT_GE(all.size(), 2u);
    EXPECT_TRUE(
        std::is_sorted(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.name < b.name; }));
    EXPECT_EQ(DebugPanels::Find("No such panel"), nullptr);

    testsupport::RecordingCanvas canvas;
    canvas.DrawPanel("Alpha test panel");
    // A box has twelve edges, four along each axis; with none recorded, the loop below would check
    // nothing.
    ASSERT_EQ(canvas.SegmentsOf({1.f, 0.f, 0.f, 1.f}), 12);
    // Every edge of the box runs along one axis with the box's full length on it.
    for (const auto& s : canvas.segments) {
        if (s.color != Color(1.f, 0.f, 0.f, 1.f)) continue;
        const Vector3 d = glm::abs(s.to - s.from);
        EXPECT_EQ((d.x > 0.f) + (d.y > 0.f) + (d.z > 0.f), 1);
        EXPECT_TRUE(d == Vector3(1.f, 0.f, 0.f) || d == Vector3(0.f, 2.f, 0.f) ||
                    d == Vector3(0.f, 0.f, 3.f));
    }
    EXPECT_EQ(canvas.SegmentsOf({0.f, 1.f, 0.f, 1.f}), 3);
    canvas.DrawPanel("Zulu test panel");
    EXPECT_EQ(canvas.lines, std::vector<std::string>{"z"});
}

} // namespace
