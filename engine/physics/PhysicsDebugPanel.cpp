// The physics panel of the F1 overlay: every Bullet body as its bounding box, every contact point.
#include "engine/core/DebugPanels.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

#include <fmt/format.h>

namespace engine {

namespace {

// Caps the text lines only. Bounding boxes are drawn for bodies past this limit too.
constexpr int ListedBodies = 40;

Vector3 ToVector(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// Tests the body's own kind before asking Bullet, because a moving static is kinematic to Bullet
// and would otherwise be listed as "kinematic". Past the first two tests the body is a Rigid one.
const char* KindName(const PhysicsBody& body, const btCollisionObject& object) {
    if (body.kind == PhysicsBody::Kind::Trigger) return "trigger";
    if (body.kind == PhysicsBody::Kind::Static) return body.movedStatic ? "moving static" : "static";
    if (object.isKinematicObject()) return "kinematic";
    // Activation states other than ISLAND_SLEEPING, such as one waiting to deactivate, count as
    // dynamic.
    return object.getActivationState() == ISLAND_SLEEPING ? "sleeping" : "dynamic";
}

// Follows the same order of tests as KindName so text and colour agree, except that moving and
// resting statics share one grey.
Color KindColor(const PhysicsBody& body, const btCollisionObject& object) {
    if (body.kind == PhysicsBody::Kind::Trigger) return {1.f, 0.5f, 1.f, 1.f};
    if (body.kind == PhysicsBody::Kind::Static) return {0.6f, 0.6f, 0.6f, 1.f};
    if (object.isKinematicObject()) return {1.f, 0.9f, 0.2f, 1.f};
    return object.getActivationState() == ISLAND_SLEEPING ? Color(0.3f, 0.5f, 1.f, 1.f)
                                                          : Color(0.2f, 1.f, 0.3f, 1.f);
}

void DrawPhysics(DebugCanvas& canvas) {
    PhysicsWorld* world = PhysicsWorld::IfMade();
    if (!world) {
        canvas.Text("no physics world");
        return;
    }
    btDiscreteDynamicsWorld& bullet = world->bulletWorld();
    const btCollisionObjectArray& objects = bullet.getCollisionObjectArray();
    btDispatcher& dispatcher = *bullet.getDispatcher();
    int contacts = 0;
    // A manifold belongs to a pair of objects and can hold several points, so the points are
    // summed separately from the pairs.
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m)
        contacts += dispatcher.getManifoldByIndexInternal(m)->getNumContacts();
    canvas.Text(fmt::format("bodies {}, touching pairs {}, contact points {}", objects.size(),
                            dispatcher.getNumManifolds(), contacts));
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject& object = *objects[i];
        const PhysicsBody* body = PhysicsWorld::BodyOf(&object);
        // An object with no PhysicsBody gets neither box nor line, yet still counts in the totals
        // and uses up an index.
        if (!body) continue;
        btVector3 min, max;
        // The box is aligned to the world axes, so a rotated body shows a box larger than its
        // shape.
        object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
        canvas.Box(ToVector(min), ToVector(max), KindColor(*body, object));
        if (i < ListedBodies)
            canvas.Text(fmt::format("  {}: {}", body->root ? body->root->gameObject().name() : "?",
                                    KindName(*body, object)));
    }
    // With 43 objects, indices 0 to 39 are eligible for a line and this reports 3 more.
    if (objects.size() > ListedBodies)
        canvas.Text(fmt::format("  ... and {} more", objects.size() - ListedBodies));
    const Color contactColor(1.f, 0.2f, 0.2f, 1.f);
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
        for (int c = 0; c < manifold.getNumContacts(); ++c)
            canvas.Cross(ToVector(manifold.getContactPoint(c).getPositionWorldOnB()), 0.2f, contactColor);
    }
}

// Initialising this constant is what registers the panel. Nothing reads it afterwards, hence
// maybe_unused.
[[maybe_unused]] const bool registered = DebugPanels::Add("Physics", &DrawPhysics);

} // namespace

} // namespace engine
