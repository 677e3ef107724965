// The navigation panel of the F1 overlay.
#include "engine/navigation/NavigationSystem.h"

#include "engine/core/DebugPanels.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"

#include <DetourCrowd.h>
#include <fmt/format.h>

namespace engine {

namespace {
Vector3 FromDetour(const float* v) {
    return {v[0], v[1], v[2]};
}
} // namespace

void NavigationSystem::DrawDebug(DebugCanvas& canvas) {
    canvas.Text(fmt::format("mesh polygons {}, agents {}", world_.polygonCount(), agents_.size()));
    if (world_.hasMesh()) {
        const NavMeshTriangulation& mesh = world_.Triangulation();
        const Color edge(0.2f, 0.8f, 1.f, 0.6f);
        for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
            for (int e = 0; e < 3; ++e)
                canvas.Line(mesh.vertices[mesh.indices[t + e]], mesh.vertices[mesh.indices[t + (e + 1) % 3]],
                            edge);
    }
    const Color path(1.f, 0.6f, 0.1f, 1.f);
    const Color rest(1.f, 0.6f, 0.1f, 0.35f);
    for (const NavMeshAgent* agent : agents_) {
        if (agent->crowdIndex_ < 0) {
            canvas.Text(fmt::format("  {}: off the mesh", agent->gameObject().name()));
            continue;
        }
        const dtCrowdAgent& a = crowd_.Agent(agent->crowdIndex_);
        // The crowd leaves the corners of a slot's earlier agent in place until it has a target.
        const bool steering =
            a.targetState != DT_CROWDAGENT_TARGET_NONE && a.targetState != DT_CROWDAGENT_TARGET_VELOCITY;
        const int corners = steering ? a.ncorners : 0;
        Vector3 from = FromDetour(a.npos);
        for (int c = 0; c < corners; ++c) {
            const Vector3 corner = FromDetour(&a.cornerVerts[c * 3]);
            canvas.Line(from, corner, path);
            from = corner;
        }
        // Beyond the corners the crowd steers towards: the rest of the way to the route's end.
        if (agent->hasDestination_) canvas.Line(from, agent->routeEnd_, rest);
        canvas.Text(fmt::format("  {}: {} corners, {:.1f} m left", agent->gameObject().name(), corners,
                                agent->remainingDistance()));
    }
}

namespace {
[[maybe_unused]] const bool registered =
    DebugPanels::Add("Navigation", [](DebugCanvas& canvas) { NavigationSystem::Get().DrawDebug(canvas); });
} // namespace

} // namespace engine
