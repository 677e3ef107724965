/*
 * Wraps a Detour crowd, adding growth, a table of area masks and the avoidance presets. Reserve
 * must run before the first Add, since it initialises the crowd on a mesh; it also empties the
 * crowd, so agents have to be added again afterwards. The masks live here as well as in the
 * crowd's filters, which lets Configure put them back after each Reserve. active_ counts the
 * agents added, so that Update can skip an empty crowd.
 */
#include "engine/navigation/AgentCrowd.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"

#include <algorithm>

namespace engine {

namespace {

constexpr int FirstCapacity = 32;

// Avoidance slots 0..3 hold the four qualities; more rings and depth sample more velocities.
struct AvoidanceQuality {
    unsigned char divisions, rings, depth;
};
constexpr AvoidanceQuality Qualities[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};

} // namespace

AgentCrowd::AgentCrowd() : crowd_(dtAllocCrowd(), dtFreeCrowd) {
    ENGINE_ASSERT(crowd_ != nullptr, "out of memory making the agent crowd");
}

AgentCrowd::~AgentCrowd() = default;

void AgentCrowd::Reserve(dtNavMesh& mesh, int agents, float radius) {
    // Capacity never shrinks and grows by doubling: with 32 slots, a request for 100 agents goes
    // through 64 to 128. The radius gets its margin below, so a first radius of 0.5 reserves for
    // 0.625.
    int capacity = std::max(capacity_, FirstCapacity);
    while (capacity < agents)
        capacity *= 2;
    // Headroom for slightly wider agents, so a mix of sizes does not rebuild the crowd each time.
    const float maxRadius = std::max(radius, maxRadius_) * 1.25f;
    ENGINE_ASSERT(crowd_->init(capacity, maxRadius, &mesh), "out of memory making the agent crowd");
    capacity_ = capacity;
    maxRadius_ = maxRadius;
    // Initialising threw out the previous agents, so indices handed out earlier are void and must
    // not reach Remove.
    active_ = 0;
    Configure();
}

// Initialising puts Detour's own avoidance defaults back, so this has to follow each init. Copying
// the current parameters first keeps the weights that are not set here.
void AgentCrowd::Configure() {
    for (int i = 0; i < 4; ++i) {
        dtObstacleAvoidanceParams params = *crowd_->getObstacleAvoidanceParams(i);
        params.adaptiveDivs = Qualities[i].divisions;
        params.adaptiveRings = Qualities[i].rings;
        params.adaptiveDepth = Qualities[i].depth;
        crowd_->setObstacleAvoidanceParams(i, &params);
    }
    // Covers masks registered before the crowd had any capacity too. Detour's polygon flags are 16
    // bits wide, hence the cut to the low half.
    for (int i = 0; i < maskCount_; ++i)
        crowd_->getEditableFilter(i)->setIncludeFlags(static_cast<unsigned short>(masks_[i] & 0xffff));
}

int AgentCrowd::Add(const Vector3& position, const dtCrowdAgentParams& params) {
    // Detour reads three floats from this pointer, so x, y and z must lie next to each other in
    // Vector3. A full crowd gives -1, which is returned uncounted.
    const int index = crowd_->addAgent(&position.x, &params);
    if (index >= 0) ++active_;
    return index;
}

void AgentCrowd::Remove(int index) {
    // Accepts the -1 of a failed Add. Any other index must be removed just once, as each call
    // lowers the count.
    if (index < 0) return;
    crowd_->removeAgent(index);
    --active_;
}

bool AgentCrowd::RequestTarget(int index, dtPolyRef ref, const Vector3& position) {
    return crowd_->requestMoveTarget(index, ref, &position.x);
}

void AgentCrowd::Update(float deltaTime) {
    // The count is also 0 before the first Reserve and after Restart, so an uninitialised crowd is
    // not stepped.
    if (active_ > 0) crowd_->update(deltaTime, nullptr);
}

// Unlike Clear, this also forgets capacity, radius and masks: Reserve must run again before Add,
// and slots from FilterSlot have to be asked for anew.
void AgentCrowd::Restart() {
    crowd_.reset(dtAllocCrowd());
    ENGINE_ASSERT(crowd_ != nullptr, "out of memory making the agent crowd");
    capacity_ = 0;
    maxRadius_ = 0.f;
    active_ = 0;
    maskCount_ = 0;
    std::fill(std::begin(masks_), std::end(masks_), 0);
    warnedFilters_ = false;
}

void AgentCrowd::Clear() {
    // Agent slots can have gaps after removals, so the whole capacity is walked instead of the
    // first active_ entries.
    for (int i = 0; i < capacity_; ++i)
        if (crowd_->getAgent(i) && crowd_->getAgent(i)->active) crowd_->removeAgent(i);
    active_ = 0;
}

int AgentCrowd::FilterSlot(int areaMask) {
    // Agents with equal masks share a slot, because Detour has a small fixed number of filters.
    for (int i = 0; i < maskCount_; ++i)
        if (masks_[i] == areaMask) return i;
    if (maskCount_ == DT_CROWD_MAX_QUERY_FILTER_TYPE) {
        if (!warnedFilters_)
            Log::Warning("NavMeshAgent: more than {} different area masks; the extra ones walk on every area",
                         DT_CROWD_MAX_QUERY_FILTER_TYPE);
        warnedFilters_ = true;
        return 0;
    }
    masks_[maskCount_] = areaMask;
    // Without capacity the mask is just remembered, and Configure applies it at the next Reserve.
    if (capacity_ > 0)
        crowd_->getEditableFilter(maskCount_)
            ->setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    return maskCount_++;
}

void AgentCrowd::ApplyAvoidance(ObstacleAvoidance avoidance, float radius, dtCrowdAgentParams& params) {
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (avoidance == ObstacleAvoidance::None) {
        // Seeing no neighbours also keeps it out of the crowd's push-apart step; others still see it.
        params.collisionQueryRange = 1e-3f;
        params.obstacleAvoidanceType = 0;
        return;
    }
    // No separation flag: its pull reaches as far as the query range and keeps agents in a group
    // from ever settling on their destinations.
    params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    // Neighbours are looked for within twelve radii: an agent of radius 0.5 looks 6 units around
    // itself.
    params.collisionQueryRange = radius * 12.f;
    // Settings count from 1 and avoidance slots from 0, so value 1 uses slot 0 and value 4 uses
    // slot 3, as filled in by Configure.
    params.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(avoidance) - 1);
}

} // namespace engine
