#include "engine/navigation/NavigationSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"

#include <algorithm>
#include <utility>

namespace engine {

NavigationSystem& NavigationSystem::Get() {
    static NavigationSystem system;
    if (!system.joined_) {
        Engine::AddSystem(&system, Order);
        system.joined_ = true;
    }
    return system;
}

bool NavigationSystem::Build(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                             const NavMeshBuildSettings& settings, const NavMeshSurface* owner) {
    std::string error;
    if (!world_.Build(vertices, indices, settings, error)) {
        Log::Error("Navigation mesh build failed: {}", error);
        return false;
    }
    if (const int rejected = world_.builder().rejectedTriangles())
        Log::Warning("Navigation mesh build skipped {} triangles with bad indices or coordinates", rejected);
    owner_ = owner;
    PlaceAll();
    return true;
}

const NavMeshSurface* NavigationSystem::owner() const {
    return owner_.get();
}

void NavigationSystem::Clear() {
    world_.Clear();
    owner_ = nullptr;
    for (NavMeshAgent* agent : agents_)
        agent->LoseMesh();
}

void NavigationSystem::PlaceAll() {
    // The old tile's polygons are gone, so every slot goes; free them all before placing again.
    placing_.clear();
    for (NavMeshAgent* agent : agents_) {
        placing_.emplace_back(agent, agent->SimulatedPosition());
        agent->Detach();
    }
    for (auto& [agent, position] : placing_)
        if (!agent->Attach(position)) agent->LoseMesh();
}

void NavigationSystem::Register(NavMeshAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
}

void NavigationSystem::Unregister(NavMeshAgent& agent) {
    agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
}

void NavigationSystem::ReserveSlot(float radius) {
    if (!crowd_.NeedsRoom(crowd_.activeCount() + 1, radius)) return;
    std::vector<std::pair<NavMeshAgent*, Vector3>> standing;
    for (NavMeshAgent* agent : agents_) {
        if (!agent->isOnNavMesh()) continue;
        standing.emplace_back(agent, agent->SimulatedPosition());
        agent->crowdIndex_ = -1; // the new crowd has none of the old slots
    }
    crowd_.Reserve(world_.mesh(), static_cast<int>(standing.size()) + 1, radius);
    for (auto& [agent, position] : standing)
        if (!agent->Attach(position)) agent->LoseMesh();
}

void NavigationSystem::BeginFrame() {
    if (agents_.empty()) return;
    // Nothing below calls game code, so the agent list stays as it is during these loops.
    for (NavMeshAgent* agent : agents_)
        agent->BeforeStep();
    DecideAvoidance();
    for (std::size_t i = 0; i < agents_.size(); ++i)
        agents_[i]->PushParams(avoiding_[i]);
    const float dt = Time::deltaTime();
    if (dt > 0.f) crowd_.Update(dt);
    for (NavMeshAgent* agent : agents_)
        agent->AfterStep(dt);
}

// Steering around others runs only while another agent is close or about to be: Detour's avoidance
// also treats the mesh edges as walls, and on an eroded mesh that stops agents short of any point
// on an edge, which is where most destinations on small platforms lie.
void NavigationSystem::DecideAvoidance() {
    constexpr float HorizonSeconds = 1.5f;
    constexpr float Margin = 0.25f;
    avoiding_.assign(agents_.size(), 0);
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        if (!agents_[i]->isOnNavMesh()) continue;
        const dtCrowdAgent& a = crowd_.Agent(agents_[i]->crowdIndex_);
        for (std::size_t j = i + 1; j < agents_.size(); ++j) {
            if (!agents_[j]->isOnNavMesh()) continue;
            const dtCrowdAgent& b = crowd_.Agent(agents_[j]->crowdIndex_);
            const Vector2 p(b.npos[0] - a.npos[0], b.npos[2] - a.npos[2]);
            const Vector2 w(b.vel[0] - a.vel[0], b.vel[2] - a.vel[2]);
            const float reach = a.params.radius + b.params.radius + Margin;
            float closest = glm::length(p);
            const float ww = glm::dot(w, w);
            if (closest >= reach && ww > 1e-6f) {
                const float t = glm::clamp(-glm::dot(p, w) / ww, 0.f, HorizonSeconds);
                closest = glm::length(p + w * t);
            }
            if (closest < reach) avoiding_[i] = avoiding_[j] = 1;
        }
    }
}

void NavigationSystem::ForgetHistory() {
    if (!agents_.empty() || owner_) return;
    // The crowd points at the mesh: it goes first.
    crowd_.Restart();
    world_.Restart();
    avoiding_.clear();
    placing_.clear();
}

void NavigationSystem::OnReset() {
    for (NavMeshAgent* agent : agents_)
        agent->crowdIndex_ = -1;
    agents_.clear();
    crowd_.Clear();
    world_.Clear();
    owner_ = nullptr;
}

} // namespace engine
