#pragma once

#include "match/movement/Mover.h"

namespace floatfall {

class CharacterJump;
class PlayerMover;

/// Makes a bot wander from the match start: wait a random while, walk to a random point of the
/// navigation mesh, idle, and again. A bot never chases anyone, and one that is airborne, knocked
/// back or fallen (agent off) simply waits.
class EnemyMover : public Mover {
public:
    /// Designer setting that nothing reads.
    float patrolDistance = 4.f;
    engine::Ref<CharacterJump> characterJump;
    /// The scene's player mover; nothing reads it.
    engine::Ref<PlayerMover> player;

    void OnUpdate() override { Rotation(); }
    /// Starts the wandering routine (on the match start).
    void StartGame();
    /// Walks to a random point of the navigation mesh.
    void RandomAgent();
    void SetRandomMove() { RandomAgent(); }
    /// A random point of the navigation mesh (RandomMeshPoint).
    engine::Vector3 GetRandomLocation() const;
    /// (a, 0, b) with a and b each uniform in [-5.5, -2.4].
    engine::Vector3 GetRandomTarget() const;
    /// The mesh point of the first navigation area nearest to the own position + GetRandomTarget()
    /// within `radius`; the zero vector when there is none.
    engine::Vector3 RandomNavmeshLocation(float radius) const;
    /// Grounded, agent enabled and on the mesh, and less than ArrivedDistance left to walk.
    bool HasEndMove() const;
    void Stopping();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override { OnUpdate(); }

private:
    engine::Routine IEUpdate();
    bool Grounded() const;
};

} // namespace floatfall
