/*
 * Converts points between world, camera, viewport and screen space, and builds the matrices for a
 * camera from its transform and lens fields. Screen conversions go through viewport space, and the
 * matrices are computed anew on each call, so a moved transform or a resized screen takes effect
 * at once. Enabling a camera adds it to RenderWorld, whose list main() and allCameras() read.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderWorld.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

Camera* Camera::main() {
    for (Camera* camera : RenderWorld::cameras())
        if (camera->CompareTag("MainCamera")) return camera;
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
    return RenderWorld::cameras();
}

// At least 1, as is the height, so that aspect() and ScreenToViewportPoint never divide by zero on
// an empty screen.
int Camera::pixelWidth() const {
    return std::max(1, Screen::width());
}

int Camera::pixelHeight() const {
    return std::max(1, Screen::height());
}

float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Matrix4 Camera::cameraToWorldMatrix() const {
    return glm::translate(Matrix4(1.f), transform().position()) * glm::toMat4(transform().rotation());
}

// The conjugate of a unit quaternion is its inverse, hence the normalizing. The order is reversed
// from cameraToWorldMatrix: first the position is taken away, then the rotation.
Matrix4 Camera::worldToCameraMatrix() const {
    const Quaternion inverse = glm::conjugate(glm::normalize(transform().rotation()));
    return glm::toMat4(inverse) * glm::translate(Matrix4(1.f), -transform().position());
}

Matrix4 Camera::projectionMatrix() const {
    // Keeps the depth range from being empty or inverted: a near plane of 0.3 with a far plane of
    // 0.1 gives a far plane of 0.301.
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    const float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
    if (orthographic) {
        const float h = orthographicSize;
        const float w = h * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearPlane, farPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 1e-3f, 179.f)), aspect(), nearPlane,
                                 farPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector4 view = worldToCameraMatrix() * Vector4(world, 1.f);
    const Vector4 clip = projectionMatrix() * view;
    // A point on the camera plane has no projection; put it at infinity on the right side.
    const float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
    // Maps -1..1 to 0..1, so a point on the view axis lands at 0.5. The z is the camera-space
    // distance, not clip depth, and is negative behind the camera.
    return {(clip.x / w + 1.f) * 0.5f, (clip.y / w + 1.f) * 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    // The inverse of the projection, written out so that no matrix inversion loses precision.
    const float x = viewport.x * 2.f - 1.f;
    const float y = viewport.y * 2.f - 1.f;
    float halfHeight;
    if (orthographic) {
        halfHeight = orthographicSize;
    } else {
        // In perspective the visible height grows with distance: at 60 degrees and z = 10 the half
        // height is tan(30°) * 10, about 5.77, so viewport y = 1 lies 5.77 units above the axis.
        // In orthographic mode it is the same at any z.
        halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f) * viewport.z;
    }
    const Vector3 local(x * halfHeight * aspect(), y * halfHeight, viewport.z);
    return Vector3(cameraToWorldMatrix() * Vector4(local, 1.f));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    return {screen.x / pixelWidth(), screen.y / pixelHeight(), screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    return {viewport.x * pixelWidth(), viewport.y * pixelHeight(), viewport.z};
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    Ray ray;
    ray.origin = onNear;
    // Perspective rays all spread from the camera's position, so the direction runs from there
    // through the near-plane point. Orthographic rays are parallel and differ only in origin.
    ray.direction = orthographic ? transform().forward() : Normalized(onNear - transform().position());
    return ray;
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

void Camera::OnEnable() {
    RenderWorld::Add(*this);
}

void Camera::OnDisable() {
    RenderWorld::Remove(*this);
}

ENGINE_REGISTER_TYPE(Camera, "Camera") {
    type.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("overUserInterface", &Camera::overUserInterface);
}

} // namespace engine
