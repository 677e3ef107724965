/*
 * Each LateUpdate centres the camera of the same object on the screen and refits its view, so a
 * changed screen size is picked up; without a camera it does nothing.
 */
#include "engine/ui/CanvasCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

ENGINE_REGISTER_TYPE(CanvasCamera, "CanvasCamera") {
    type.Field("distance", &CanvasCamera::distance);
}

void CanvasCamera::LateUpdate() {
    Camera* camera = gameObject().GetComponent<Camera>();
    if (!camera) return;
    const float width = static_cast<float>(Screen::width());
    const float height = static_cast<float>(Screen::height());
    transform().SetPositionAndRotation({width * 0.5f, height * 0.5f, -distance}, QuaternionIdentity);
    camera->orthographic = true;
    // Half the height, measured from mid-screen: 960 for 1920 pixels spans y 0 to 1920.
    camera->orthographicSize = height * 0.5f;
    camera->nearClipPlane = 1.f;
    camera->farClipPlane = 2.f * distance;
}

} // namespace engine
