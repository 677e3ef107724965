/*
 * Builds boxes and crosses out of the canvas's own Line, and keeps the process-wide list of
 * panels. Add inserts in name order, so All can return the list as it stands. Find points into
 * that list, and a later Add can invalidate the pointer.
 */
#include "engine/core/DebugPanels.h"

#include <algorithm>

namespace engine {

namespace {
// A function-local list: panels register from static initialisers of other libraries.
std::vector<DebugPanels::Panel>& Panels() {
    static std::vector<DebugPanels::Panel> panels;
    return panels;
}
} // namespace

void DebugCanvas::Box(const Vector3& min, const Vector3& max, const Color& color) {
    // Corners 0 to 3 go round the bottom face, and 4 to 7 sit above them in the same order; the
    // loop depends on that.
    const Vector3 c[8] = {{min.x, min.y, min.z}, {max.x, min.y, min.z}, {max.x, min.y, max.z},
                          {min.x, min.y, max.z}, {min.x, max.y, min.z}, {max.x, max.y, min.z},
                          {max.x, max.y, max.z}, {min.x, max.y, max.z}};
    for (int i = 0; i < 4; ++i) {
        // With i = 3 the pass draws 3 to 0, 7 to 4 and the upright 3 to 7.
        Line(c[i], c[(i + 1) % 4], color);
        Line(c[i + 4], c[(i + 1) % 4 + 4], color);
        Line(c[i], c[i + 4], color);
    }
}

void DebugCanvas::Cross(const Vector3& centre, float size, const Color& color) {
    const float h = size * 0.5f;
    Line(centre - Vector3(h, 0.f, 0.f), centre + Vector3(h, 0.f, 0.f), color);
    Line(centre - Vector3(0.f, h, 0.f), centre + Vector3(0.f, h, 0.f), color);
    Line(centre - Vector3(0.f, 0.f, h), centre + Vector3(0.f, 0.f, h), color);
}

bool DebugPanels::Add(std::string name, Draw draw) {
    auto& panels = Panels();
    // The first place not below name: a repeated name lands ahead of the earlier one, so Find
    // returns the newest.
    auto at = std::lower_bound(panels.begin(), panels.end(), name,
                               [](const Panel& p, const std::string& n) { return p.name < n; });
    panels.insert(at, {std::move(name), std::move(draw)});
    return true;
}

const std::vector<DebugPanels::Panel>& DebugPanels::All() {
    return Panels();
}

const DebugPanels::Panel* DebugPanels::Find(std::string_view name) {
    for (const Panel& p : Panels())
        if (p.name == name) return &p;
    return nullptr;
}

} // namespace engine
