#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/navigation/NavMesh.h"

namespace engine {

/// How hard an agent steers around other agents.
enum class ObstacleAvoidance {
    None, ///< walks straight through others (they still avoid it)
    Low,
    Medium,
    Good,
    High,
};

/// Walks its object over the navigation mesh: to a destination along a path, or by relative moves
/// that slide along the mesh edges, steering around other agents.
///
/// While enabled and on the mesh the agent owns its object's position (and yaw, with
/// `updateRotation`) and holds the object's Rigidbody kinematic; disabled, or enabled away from the
/// mesh, it does nothing and the body is dynamic, so gravity takes it. Enabling places the agent on
/// the mesh when it is close (two radii sideways, half its height up or down) and snaps the object
/// there; a rebuilt mesh places every agent again, and one whose ground is gone is off the mesh.
///
/// Agents move once per frame, before the fixed steps and Update, by that frame's delta time: all
/// Update code of a frame sees the same agent positions, and the physics steps of the frame carry
/// the kinematic bodies there. Move and Warp act at once.
class NavMeshAgent : public Behaviour {
public:
    // Designer fields; changes reach the agent at its next step.
    float speed = 3.5f;           ///< top speed, m/s
    float angularSpeed = 120.f;   ///< turn rate with updateRotation, degrees per second
    float acceleration = 8.f;     ///< m/s²
    float stoppingDistance = 0.f; ///< the path ends this far from the destination, m
    float radius = 0.5f;          ///< m; other agents keep this far away
    float height = 2.f;           ///< m
    float baseOffset = 0.f;       ///< height of the object's pivot above the mesh surface, m
    bool updatePosition = true;   ///< write the simulated position to the transform
    bool updateRotation = true;   ///< turn the object's yaw towards the direction of travel
    ObstacleAvoidance obstacleAvoidanceType = ObstacleAvoidance::Good;
    int areaMask = NavMesh::AllAreas; ///< the areas this agent may walk on
    /// Stops walking along the path (the path is kept, and so is the destination).
    bool isStopped = false;

    /// Asks for a path to the mesh point nearest `target` (searched up to 5 m sideways and one agent
    /// height up or down); an unreachable target leads to the closest reachable point. False when
    /// the agent is not on the mesh or no mesh is near the target.
    bool SetDestination(const Vector3& target);
    /// Forgets the destination and the path.
    void ResetPath();
    /// Slides by `offset` (world space, m) along the mesh surface, never leaving it; at once.
    void Move(const Vector3& offset);
    /// Places the agent at the mesh point nearest `position` (within the placement range) and keeps
    /// its destination. False, and nothing changes, when there is no mesh there.
    bool Warp(const Vector3& position);

    bool isOnNavMesh() const;
    /// The destination asked for (world space).
    Vector3 destination() const { return destination_; }
    /// A destination is set and its path is known.
    bool hasPath() const;
    /// A destination is set and its path is still being searched.
    bool pathPending() const;
    NavMeshPathStatus pathStatus() const;
    /// Distance left along the path, m: 0 without a destination; the straight distance while the
    /// path is pending; up to the closest reachable point when the destination cannot be reached.
    float remainingDistance() const;
    /// The next corner of the path (world space, on the mesh); the agent's own position without a path.
    Vector3 steeringTarget() const;
    /// Current velocity, m/s (zero off the mesh).
    Vector3 velocity() const;
    /// The simulated position with the base offset (differs from the transform's without updatePosition).
    Vector3 nextPosition() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;
    enum class Route { None, Pending, Following, Arrived };

    /// Puts the agent on the crowd near `position`; false when the mesh is not there.
    bool Attach(const Vector3& position);
    void Detach();
    /// Off the mesh: out of the crowd and the body released to gravity.
    void LoseMesh();
    /// Asks the crowd for a path to the mesh point nearest `destination_`.
    bool RequestRoute();
    void HoldBody(bool kinematic);
    /// Before the crowd steps: a transform moved by other code places the agent again.
    void BeforeStep();
    /// Hands the designer fields to the crowd; `avoiding`: steer around other agents this step.
    void PushParams(bool avoiding);
    /// After the crowd stepped (or a move): new pose to the transform, route bookkeeping.
    void AfterStep(float deltaTime);
    void WritePose(float deltaTime);
    void UpdateRoute();
    /// Where the agent stands on the mesh (the transform less the base offset when off it).
    Vector3 SimulatedPosition() const;

    int crowdIndex_ = -1; ///< slot in the crowd while on the mesh
    Route route_ = Route::None;
    bool hasDestination_ = false;
    Vector3 destination_{0.f};
    Vector3 routeEnd_{0.f}; ///< where the route ends on the mesh
    float remainingDistance_ = 0.f;
    Vector3 writtenPosition_{0.f};
    bool routeComplete_ = false;
};

} // namespace engine
