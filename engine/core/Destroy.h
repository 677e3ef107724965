#pragma once

namespace engine {

class GameObject;
class Component;
class Object;

/// Destroys the object (with its children) or the component at the end of the frame, or once
/// `delaySeconds` of game time have passed. OnDisable then OnDestroy run then; Refs read null after.
void Destroy(GameObject* object, float delaySeconds = 0.f);
void Destroy(Component* component, float delaySeconds = 0.f);
/// Destroys at once. Never for the object whose callback is running right now.
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);

} // namespace engine
