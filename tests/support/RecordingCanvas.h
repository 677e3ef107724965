#pragma once

#include "engine/core/DebugPanels.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

/// Keeps what a debug panel draws: its text lines and its 3D lines.
class RecordingCanvas final : public engine::DebugCanvas {
public:
    struct Segment {
        engine::Vector3 from, to;
        engine::Color color;
    };
    void Text(std::string_view line) override { lines.emplace_back(line); }
    void Line(const engine::Vector3& from, const engine::Vector3& to, const engine::Color& color) override {
        segments.push_back({from, to, color});
    }

    /// Draws the registered panel `name` (a test failure when there is none).
    void DrawPanel(std::string_view name) {
        const engine::DebugPanels::Panel* panel = engine::DebugPanels::Find(name);
        ASSERT_NE(panel, nullptr) << "no debug panel " << name;
        panel->draw(*this);
    }
    bool HasLine(std::string_view text) const {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    int SegmentsOf(const engine::Color& color) const {
        int n = 0;
        for (const Segment& s : segments)
            n += s.color == color;
        return n;
    }

    std::vector<std::string> lines;
    std::vector<Segment> segments;
};

} // namespace testsupport
