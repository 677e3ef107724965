#pragma once

#include "engine/core/Math.h"

#include <DetourCrowd.h>

#include <memory>

namespace engine {

enum class ObstacleAvoidance;

/// The Detour crowd that steps every agent, with room that grows on demand. Engine-internal.
class AgentCrowd {
public:
    AgentCrowd();
    ~AgentCrowd();
    AgentCrowd(const AgentCrowd&) = delete;
    AgentCrowd& operator=(const AgentCrowd&) = delete;

    /// True when `agents` agents up to `radius` do not fit the crowd as it is.
    bool NeedsRoom(int agents, float radius) const {
        return capacity_ == 0 || agents > capacity_ || radius > maxRadius_;
    }
    /// A new crowd on `mesh` with room for `agents` agents up to `radius`; every agent is dropped.
    void Reserve(dtNavMesh& mesh, int agents, float radius);
    /// A new agent at `position` (which must be on the mesh); -1 when the crowd is full.
    int Add(const Vector3& position, const dtCrowdAgentParams& params);
    void Remove(int index);
    dtCrowdAgent& Agent(int index) { return *crowd_->getEditableAgent(index); }
    const dtCrowdAgent& Agent(int index) const { return *crowd_->getAgent(index); }
    void SetParams(int index, const dtCrowdAgentParams& params) {
        crowd_->updateAgentParameters(index, &params);
    }
    bool RequestTarget(int index, dtPolyRef ref, const Vector3& position);
    void ResetTarget(int index) { crowd_->resetMoveTarget(index); }
    void Update(float deltaTime);
    /// Removes every agent, keeping the memory.
    void Clear();

    /// The crowd's query filter slot for an area mask.
    int FilterSlot(int areaMask);
    const dtQueryFilter& Filter(int slot) const { return *crowd_->getFilter(slot); }
    /// Steering settings of an agent (flags and avoidance slot) for `avoidance`.
    static void ApplyAvoidance(ObstacleAvoidance avoidance, float radius, dtCrowdAgentParams& params);
    int activeCount() const { return active_; }
    /// A new crowd with no agent, as the first one was (its capacity and radius start over).
    void Restart();

private:
    void Configure();

    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd_;
    int capacity_ = 0;
    float maxRadius_ = 0.f;
    int active_ = 0;
    int masks_[DT_CROWD_MAX_QUERY_FILTER_TYPE] = {};
    int maskCount_ = 0;
    bool warnedFilters_ = false;
};

} // namespace engine
