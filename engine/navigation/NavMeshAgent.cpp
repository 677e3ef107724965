/*
 * Ties a component to one slot in the shared Detour crowd: the designer fields are clamped and
 * handed to the crowd, and its simulated position and velocity come back as the object's pose.
 * Around a crowd step, BeforeStep catches transforms moved by other code, PushParams sends the
 * settings, and AfterStep writes the pose and then the route state. `crowdIndex_` decides whether
 * there is a slot to talk to, so code that indexes the crowd has to run between Attach and Detach.
 * Crowd positions lie on the mesh surface; `baseOffset` is added on the way to the transform and
 * subtracted on the way back.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Rigidbody.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>

ENGINE_ENUM_NAMES(engine::ObstacleAvoidance, {engine::ObstacleAvoidance::None, "None"},
                  {engine::ObstacleAvoidance::Low, "Low"}, {engine::ObstacleAvoidance::Medium, "Medium"},
                  {engine::ObstacleAvoidance::Good, "Good"}, {engine::ObstacleAvoidance::High, "High"});

namespace engine {

ENGINE_REGISTER_TYPE(NavMeshAgent, "NavMeshAgent") {
    type.Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("baseOffset", &NavMeshAgent::baseOffset)
        .Field("updatePosition", &NavMeshAgent::updatePosition)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Field("obstacleAvoidanceType", &NavMeshAgent::obstacleAvoidanceType)
        .Field("areaMask", &NavMeshAgent::areaMask);
}

namespace {

// A route is done once the agent is this close to its end (the crowd slows agents down over the
// last two radii, so they creep up on the exact point).
constexpr float ArrivalDistance = 0.05f;
// How far from the agent's target SetDestination looks for the mesh, sideways.
constexpr float DestinationSearchSideways = 5.f;
// A transform further than this from where the agent put it was moved by someone else.
constexpr float TeleportThreshold = 1e-4f;
// Floors for the designer values, so a zero or negative radius or height still gives the crowd and
// the mesh search a usable size.
constexpr float MinimumRadius = 0.01f;
constexpr float MinimumHeight = 0.01f;

NavigationSystem& Navigation() {
    return NavigationSystem::Get();
}

// Yaw is 0 along +Z and grows towards +X: direction (1, 0, 0) gives 90, (0, 0, -1) gives 180. The
// y component is ignored.
float YawDegrees(const Vector3& direction) {
    return glm::degrees(std::atan2(direction.x, direction.z));
}

/// How far from the mesh an agent may stand and still be placed on it.
Vector3 PlacementHalfExtents(const NavMeshAgent& a) {
    // With the default radius 0.5 and height 2 this is (1, 1, 1): one metre to each side and one
    // metre up or down.
    const float r = std::max(a.radius, MinimumRadius);
    return Vector3(2.f * r, 0.5f * std::max(a.height, MinimumHeight), 2.f * r);
}

/// The crowd's settings for `a`; `avoiding`: steer around other agents this step.
dtCrowdAgentParams CrowdParams(const NavMeshAgent& a, bool avoiding) {
    dtCrowdAgentParams params{};
    params.radius = std::max(a.radius, MinimumRadius);
    params.height = std::max(a.height, MinimumHeight);
    params.maxAcceleration = std::max(a.acceleration, 0.f);
    // Stopping only caps the speed at 0; the crowd keeps its target and corridor, so clearing
    // `isStopped` resumes the same route.
    params.maxSpeed = a.isStopped ? 0.f : std::max(a.speed, 0.f);
    params.pathOptimizationRange = params.radius * 30.f;
    params.queryFilterType = static_cast<unsigned char>(Navigation().crowd().FilterSlot(a.areaMask));
    // A stopped agent samples no avoidance velocities (its top speed is 0) but is still pushed apart.
    AgentCrowd::ApplyAvoidance(a.isStopped || !avoiding ? ObstacleAvoidance::None : a.obstacleAvoidanceType,
                               params.radius, params);
    // Tests the agent's own setting, not `avoiding` or `isStopped`, so such an agent still looks
    // for neighbours to be pushed apart from. Radius 0.5 gives a range of 6 m. It comes after
    // ApplyAvoidance so that this value is the one that stands.
    if (a.obstacleAvoidanceType != ObstacleAvoidance::None) params.collisionQueryRange = params.radius * 12.f;
    return params;
}

} // namespace

bool NavMeshAgent::isOnNavMesh() const {
    return crowdIndex_ >= 0;
}

bool NavMeshAgent::hasPath() const {
    return route_ == Route::Following;
}

bool NavMeshAgent::pathPending() const {
    return route_ == Route::Pending;
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    // Following and Arrived both go on to report `routeComplete_`, so the status outlives the
    // arrival.
    if (route_ == Route::None || route_ == Route::Pending) return NavMeshPathStatus::PathInvalid;
    return routeComplete_ ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
}

float NavMeshAgent::remainingDistance() const {
    return route_ == Route::None ? 0.f : remainingDistance_;
}

Vector3 NavMeshAgent::steeringTarget() const {
    if (isOnNavMesh()) {
        const dtCrowdAgent& agent = Navigation().crowd().Agent(crowdIndex_);
        // The target test matters because the crowd refreshes corners only while an agent has a
        // target; after a reset, those of the old route may still be there.
        if (agent.targetState != DT_CROWDAGENT_TARGET_NONE && agent.ncorners > 0)
            return Vector3(agent.cornerVerts[0], agent.cornerVerts[1], agent.cornerVerts[2]);
    }
    return SimulatedPosition();
}

Vector3 NavMeshAgent::velocity() const {
    if (!isOnNavMesh()) return Vec3::zero;
    const dtCrowdAgent& agent = Navigation().crowd().Agent(crowdIndex_);
    return Vector3(agent.vel[0], agent.vel[1], agent.vel[2]);
}

Vector3 NavMeshAgent::nextPosition() const {
    return SimulatedPosition() + Vec3::up * baseOffset;
}

Vector3 NavMeshAgent::SimulatedPosition() const {
    if (isOnNavMesh()) {
        const dtCrowdAgent& agent = Navigation().crowd().Agent(crowdIndex_);
        return Vector3(agent.npos[0], agent.npos[1], agent.npos[2]);
    }
    // Off the mesh the surface point is derived from the pivot: with `baseOffset` 1 and the pivot
    // at y = 3, the agent stands at y = 2.
    return transform().position() - Vec3::up * baseOffset;
}

void NavMeshAgent::OnEnable() {
    NavigationSystem& navigation = Navigation();
    navigation.Register(*this);
    route_ = Route::None;
    // Must be cleared before Attach, which would otherwise request a route to the destination from
    // before.
    hasDestination_ = false;
    remainingDistance_ = 0.f;
    if (Attach(SimulatedPosition())) return;
    LoseMesh();
    if (navigation.world().hasMesh())
        Log::Warning("NavMeshAgent on \"{}\" is not close enough to the navigation mesh",
                     gameObject().name());
}

void NavMeshAgent::OnDisable() {
    Detach();
    HoldBody(false);
    route_ = Route::None;
    hasDestination_ = false;
    remainingDistance_ = 0.f;
    Navigation().Unregister(*this);
}

// Expects the agent to hold no slot: `crowdIndex_` is overwritten on success, and an old slot
// would never be removed. On failure it stays as it was and the body is not touched, which leaves
// the clean-up to the caller.
bool NavMeshAgent::Attach(const Vector3& position) {
    NavigationSystem& navigation = Navigation();
    NavMeshWorld& world = navigation.world();
    Vector3 nearest;
    if (!world.FindNearest(position, PlacementHalfExtents(*this), NavMeshWorld::FilterFor(areaMask), nearest))
        return false;
    navigation.ReserveSlot(std::max(radius, MinimumRadius));
    AgentCrowd& crowd = navigation.crowd();
    const int index = crowd.Add(nearest, CrowdParams(*this, false));
    if (index < 0) {
        Log::Error("NavMeshAgent on \"{}\": the agent crowd is full", gameObject().name());
        return false;
    }
    // The crowd can hand out a slot and still find no ground for the agent, so the slot is given
    // back before `crowdIndex_` ever refers to it.
    if (crowd.Agent(index).state == DT_CROWDAGENT_STATE_INVALID) {
        crowd.Remove(index);
        return false;
    }
    // Set before the calls below, since WritePose and RequestRoute index the crowd with it.
    crowdIndex_ = index;
    HoldBody(true);
    WritePose(0.f);
    // A destination survives Warp and any other new placement this way: the new slot has no
    // target, so the route is requested again from here.
    if (hasDestination_) RequestRoute();
    return true;
}

void NavMeshAgent::Detach() {
    if (crowdIndex_ < 0) return;
    Navigation().crowd().Remove(crowdIndex_);
    crowdIndex_ = -1;
}

// `hasDestination_` and `destination_` are kept, so a later Attach can pick the journey up again.
// Harmless when repeated: Detach returns without a slot and HoldBody acts only on a change.
void NavMeshAgent::LoseMesh() {
    Detach();
    HoldBody(false);
}

void NavMeshAgent::HoldBody(bool kinematic) {
    // Only on a change: making a falling body dynamic again would stop it.
    if (Rigidbody* body = GetComponent<Rigidbody>(); body && body->isKinematic != kinematic)
        body->SetIsKinematic(kinematic);
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!isOnNavMesh()) {
        Log::Warning("NavMeshAgent on \"{}\": SetDestination needs an enabled agent on the navigation mesh",
                     gameObject().name());
        return false;
    }
    hasDestination_ = true;
    // Stored as asked, not snapped to the mesh; RequestRoute reads it from here and keeps the
    // snapped point in `routeEnd_`.
    destination_ = target;
    return RequestRoute();
}

// Needs a valid `crowdIndex_`. On failure the previous route is dropped too, so the agent doesn't
// keep walking to an older target.
bool NavMeshAgent::RequestRoute() {
    NavigationSystem& navigation = Navigation();
    AgentCrowd& crowd = navigation.crowd();
    const Vector3 extents(DestinationSearchSideways, std::max(height, MinimumHeight),
                          DestinationSearchSideways);
    Vector3 end;
    const dtPolyRef ref =
        navigation.world().FindNearest(destination_, extents, NavMeshWorld::FilterFor(areaMask), end);
    if (!ref || !crowd.RequestTarget(crowdIndex_, ref, end)) {
        crowd.ResetTarget(crowdIndex_);
        route_ = Route::None;
        hasDestination_ = false;
        remainingDistance_ = 0.f;
        return false;
    }
    route_ = Route::Pending;
    routeEnd_ = end;
    routeComplete_ = false;
    // The path isn't known yet, so the straight distance stands in until UpdateRoute can measure
    // along the corridor.
    remainingDistance_ = glm::distance(SimulatedPosition(), end);
    return true;
}

void NavMeshAgent::ResetPath() {
    hasDestination_ = false;
    route_ = Route::None;
    remainingDistance_ = 0.f;
    if (isOnNavMesh()) Navigation().crowd().ResetTarget(crowdIndex_);
}

void NavMeshAgent::Move(const Vector3& offset) {
    // A NaN or infinite offset would end up in the corridor and the agent's position, and from
    // there in the transform.
    if (!isOnNavMesh() || !std::isfinite(offset.x) || !std::isfinite(offset.y) || !std::isfinite(offset.z))
        return;
    NavigationSystem& navigation = Navigation();
    AgentCrowd& crowd = navigation.crowd();
    dtCrowdAgent& agent = crowd.Agent(crowdIndex_);
    const Vector3 target = Vector3(agent.npos[0], agent.npos[1], agent.npos[2]) + offset;
    // The corridor slides along the surface, stops at edges and keeps the path joined up.
    agent.corridor.movePosition(&target.x, &navigation.world().query(),
                                &crowd.Filter(agent.params.queryFilterType));
    // The corridor may have stopped short of `target`, so its own result becomes the agent's
    // position and the next crowd step starts from there.
    dtVcopy(agent.npos, agent.corridor.getPos());
    // Zero time writes the position without turning the object. UpdateRoute follows because the
    // move may have brought the agent within arrival range.
    WritePose(0.f);
    UpdateRoute();
}

bool NavMeshAgent::Warp(const Vector3& position) {
    if (!isActiveAndEnabled()) return false;
    Vector3 nearest;
    // Searched before Detach, so that a position with no mesh nearby leaves the agent and its
    // route untouched.
    if (!Navigation().world().FindNearest(position, PlacementHalfExtents(*this),
                                          NavMeshWorld::FilterFor(areaMask), nearest))
        return false;
    Detach();
    if (Attach(position)) return true;
    LoseMesh();
    return false;
}

void NavMeshAgent::BeforeStep() {
    if (!isOnNavMesh()) return;
    // Compared only with `updatePosition`, as otherwise the transform isn't written here and may
    // rightly differ from the simulation.
    if (updatePosition && glm::distance(transform().position(), writtenPosition_) > TeleportThreshold) {
        if (!Warp(transform().position() - Vec3::up * baseOffset)) LoseMesh();
    }
}

// The fields are read afresh on each call, which is how changes to speed, radius or `areaMask`
// reach an agent that is already placed.
void NavMeshAgent::PushParams(bool avoiding) {
    if (isOnNavMesh()) Navigation().crowd().SetParams(crowdIndex_, CrowdParams(*this, avoiding));
}

void NavMeshAgent::AfterStep(float deltaTime) {
    if (!isOnNavMesh()) return;
    // The crowd marks an agent invalid when the ground under it is gone. Leaving before WritePose
    // keeps the object at its last pose, where the released body takes over.
    if (Navigation().crowd().Agent(crowdIndex_).state == DT_CROWDAGENT_STATE_INVALID) {
        LoseMesh();
        return;
    }
    WritePose(deltaTime);
    UpdateRoute();
}

void NavMeshAgent::WritePose(float deltaTime) {
    const dtCrowdAgent& agent = Navigation().crowd().Agent(crowdIndex_);
    if (updatePosition) {
        transform().SetPosition(Vector3(agent.npos[0], agent.npos[1], agent.npos[2]) + Vec3::up * baseOffset);
        // Read back from the transform instead of reusing the sum, so BeforeStep compares like
        // with like and rounding doesn't pass for a teleport.
        writtenPosition_ = transform().position();
    }
    const Vector3 heading(agent.vel[0], 0.f, agent.vel[2]);
    // Below 0.1 m/s the heading is mostly noise and would make the object twitch.
    if (!updateRotation || deltaTime <= 0.f || glm::length(heading) < 0.1f) return;
    // Yaw only, towards the direction of travel, at most angularSpeed.
    const Vector3 forward = transform().forward();
    // An object facing straight up or down has no yaw to turn from.
    if (forward.x == 0.f && forward.z == 0.f) return;
    float turn = YawDegrees(heading) - YawDegrees(forward);
    // Takes the short way round: heading 170 and forward -170 differ by 340, which becomes -20.
    turn = std::remainder(turn, 360.f);
    // At 120 degrees per second and a 0.02 s step, at most 2.4 degrees. The floor of 0 keeps the
    // clamp's lower bound from exceeding its upper one.
    const float maxTurn = std::max(angularSpeed, 0.f) * deltaTime;
    turn = std::clamp(turn, -maxTurn, maxTurn);
    // Multiplied from the left, so the turn is about the world's up axis and existing pitch and
    // roll are kept.
    transform().SetRotation(AngleAxis(turn, Vec3::up) * transform().rotation());
}

void NavMeshAgent::UpdateRoute() {
    if (route_ == Route::None) return;
    NavigationSystem& navigation = Navigation();
    AgentCrowd& crowd = navigation.crowd();
    const dtCrowdAgent& agent = crowd.Agent(crowdIndex_);
    const Vector3 position(agent.npos[0], agent.npos[1], agent.npos[2]);
    // Handled before the switch: arriving resets the crowd target, and its NONE state would
    // otherwise turn Arrived into None.
    if (route_ == Route::Arrived) {
        remainingDistance_ = glm::distance(position, routeEnd_);
        return;
    }
    switch (agent.targetState) {
    case DT_CROWDAGENT_TARGET_NONE:
    case DT_CROWDAGENT_TARGET_FAILED:
    case DT_CROWDAGENT_TARGET_VELOCITY:
        // No way there at all: report the route as done rather than walking forever.
        route_ = Route::None;
        remainingDistance_ = 0.f;
        return;
    case DT_CROWDAGENT_TARGET_VALID:
        break;
    default:
        // Still searching. A replan of a known path (the crowd does that near the end of a
        // partial one) keeps following the corridor it has.
        if (!agent.targetReplan) {
            route_ = Route::Pending;
            remainingDistance_ = glm::distance(position, routeEnd_);
            return;
        }
        break;
    }
    route_ = Route::Following;
    const dtPathCorridor& corridor = agent.corridor;
    const float* target = corridor.getTarget();
    routeEnd_ = Vector3(target[0], target[1], target[2]);
    // A partial path ends on some other polygon than the one requested.
    routeComplete_ = corridor.getLastPoly() == agent.targetRef;
    remainingDistance_ = navigation.world().StraightPath(position, routeEnd_, corridor.getPath(),
                                                         corridor.getPathCount(), nullptr);
    // Braking starts early enough to come to rest at the stopping distance.
    const float speedNow = glm::length(Vector3(agent.vel[0], agent.vel[1], agent.vel[2]));
    // Distance covered while slowing to rest, v² / 2a: at 3.5 m/s and 8 m/s² about 0.77 m, so a
    // stopping distance of 2 ends the route at about 2.77 m.
    const float braking = acceleration > 0.f ? speedNow * speedNow / (2.f * acceleration) : 0.f;
    const float arrival = stoppingDistance > 0.f ? stoppingDistance + braking : ArrivalDistance;
    if (remainingDistance_ <= arrival) {
        crowd.ResetTarget(crowdIndex_);
        route_ = Route::Arrived;
    }
}

} // namespace engine
