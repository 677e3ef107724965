#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "tests/engine/navigation/ArenaGeometry.h"
#include "tests/support/EngineTest.h"

#include <string>
#include <vector>

namespace navigationtest {

/// Fresh engine per test with helpers to build meshes from platforms and place agents.
class NavigationTest : public testsupport::EngineTest {
protected:
    /// Builds the mesh from raw triangles of `platforms`.
    static bool Build(const std::vector<Platform>& platforms,
                      const engine::NavMeshBuildSettings& settings = {}) {
        std::vector<engine::Vector3> vertices;
        std::vector<int> indices;
        AppendPlatforms(platforms, vertices, indices);
        return engine::NavMesh::BuildNavMesh(vertices, indices, settings);
    }

    /// An object with an enabled agent, standing at `feet`.
    static engine::NavMeshAgent*
    Agent(const std::string& name, const engine::Vector3& feet,
          engine::ObstacleAvoidance avoidance = engine::ObstacleAvoidance::High) {
        engine::GameObject* o = engine::GameObject::Create(name);
        o->transform().SetPosition(feet);
        auto* agent = o->AddComponent<engine::NavMeshAgent>();
        agent->obstacleAvoidanceType = avoidance;
        return agent;
    }

    /// A point on the mesh within a centimetre of `p`.
    static bool OnMesh(const engine::Vector3& p) {
        engine::NavMeshHit hit;
        return engine::NavMesh::SamplePosition(p, hit, 0.06f, engine::NavMesh::AllAreas);
    }

    /// Runs frames until `done` or `maxFrames`; returns the frames run.
    template <class Done> int RunUntil(Done&& done, int maxFrames) {
        int frames = 0;
        while (frames < maxFrames && !done()) {
            Frames(1);
            ++frames;
        }
        return frames;
    }
};

} // namespace navigationtest
