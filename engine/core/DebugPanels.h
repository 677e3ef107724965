#pragma once

#include "engine/core/Math.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// What a debug panel may show: lines of text in its section of the F1 overlay and lines in the 3D
/// view (world space). The overlay draws it with ImGui; tests record it.
class DebugCanvas {
public:
    virtual ~DebugCanvas() = default;
    virtual void Text(std::string_view line) = 0;
    virtual void Line(const Vector3& from, const Vector3& to, const Color& color) = 0;
    /// The twelve edges of an axis-aligned box.
    void Box(const Vector3& min, const Vector3& max, const Color& color);
    /// A small three-axis cross at `centre`, `size` metres across.
    void Cross(const Vector3& centre, float size, const Color& color);
};

/// The subsystems' debug views, which the F1 overlay draws without knowing any of them. A subsystem
/// adds its panel from its own layer with a static registration in one of its .cpp files; a panel
/// is drawn only while the overlay is visible and the panel is expanded, so it may be slow.
class DebugPanels {
public:
    using Draw = std::function<void(DebugCanvas&)>;
    struct Panel {
        std::string name;
        Draw draw;
    };
    /// Adds a panel (listed by name); returns true, for use in a static initialiser.
    static bool Add(std::string name, Draw draw);
    /// Every panel, in name order.
    static const std::vector<Panel>& All();
    /// The panel named `name`, or null.
    static const Panel* Find(std::string_view name);
};

} // namespace engine
