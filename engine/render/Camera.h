#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/EnumNames.h"
#include "engine/render/Ray.h"

#include <cstdint>
#include <vector>

namespace engine {

enum class CameraClearFlags {
    /// The sky material of RenderSettings, or the background colour when there is none.
    Skybox,
    /// The background colour.
    SolidColor,
    /// Keep the colour, clear only depth (a camera drawn over another).
    Depth,
};

/// A view of the scene. The camera looks along its transform's forward (+z) with +x to the right
/// of the picture and +y up. Screen points are pixels from the bottom-left corner of
/// engine::Screen (y up); viewport points run from (0, 0) at the bottom left to (1, 1) at the top
/// right; the z of either is the distance in world units in front of the camera along forward.
class Camera : public Behaviour {
public:
    /// Vertical field of view in degrees (perspective).
    float fieldOfView = 60.f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    bool orthographic = false;
    /// Half the view's height in world units (orthographic).
    float orthographicSize = 5.f;
    /// The clear colour (the sky is drawn over it when there is one).
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.f};
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    /// Cameras draw in ascending depth; later ones draw over earlier ones.
    float depth = 0.f;
    /// Bit i set: objects on layer i are drawn by this camera (all layers by default).
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    /// Drawn after the user interface, over it, and without fog: a 3D model shown inside a screen.
    bool overUserInterface = false;

    /// Whether this camera draws objects on `layer` (0..31).
    bool DrawsLayer(int layer) const {
        return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1u) != 0;
    }

    /// The first enabled camera tagged "MainCamera", in enabling order; null when none.
    static Camera* main();
    static const std::vector<Camera*>& allCameras();

    /// Width over height of the screen.
    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    /// World to camera space (the inverse of the transform's position and rotation; scale ignored).
    Matrix4 worldToCameraMatrix() const;
    Matrix4 cameraToWorldMatrix() const;
    /// Camera space to clip space (left-handed, depth -1..1).
    Matrix4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    /// The ray from the near plane through a screen point (z is ignored).
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ScreenPointToRay(const Vector2& screen) const { return ScreenPointToRay(Vector3(screen, 0.f)); }
    Ray ViewportPointToRay(const Vector3& viewport) const;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::CameraClearFlags, {engine::CameraClearFlags::Skybox, "Skybox"},
                  {engine::CameraClearFlags::SolidColor, "SolidColor"},
                  {engine::CameraClearFlags::Depth, "Depth"});
