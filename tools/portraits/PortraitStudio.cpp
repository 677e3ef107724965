/*
 * Photographs one character at a time and returns the picture as RGBA bytes. The constructor
 * builds the camera and key light once; each Render then copies a skin to the origin, has Frame
 * aim the camera from the copy's bounds, ticks the engine and captures the last frame. Camera and
 * scene are shared between calls, so the copy is destroyed before Render returns.
 */
#include "tools/portraits/PortraitStudio.h"

#include "engine/core/Destroy.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/core/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Window.h"

#include <algorithm>
#include <cmath>

namespace portraits {

namespace {

constexpr float DegreesToRadians = 3.14159265358979f / 180.f;

// World-space box around the meshes under the character. Empty parts are skipped so they cannot
// stretch it; with no other parts the result stays empty.
engine::Bounds RenderedBounds(const engine::GameObject& character) {
    engine::Bounds bounds;
    for (const engine::MeshRenderer* renderer : character.GetComponentsInChildren<engine::MeshRenderer>()) {
        const engine::Bounds part = renderer->worldBounds();
        if (part.empty()) continue;
        bounds.Encapsulate(part.min);
        bounds.Encapsulate(part.max);
    }
    return bounds;
}

} // namespace

PortraitStudio::PortraitStudio(engine::Scene& scene, const StudioDesc& desc) : scene_(scene), desc_(desc) {
    // These settings are static, so the change reaches beyond this scene; either one could show
    // over the flat backdrop.
    engine::RenderSettings::fog = false;
    engine::RenderSettings::skybox = nullptr;

    camera_ = engine::GameObject::Create("PortraitCamera", scene_);
    camera_->SetTag("MainCamera");
    auto* camera = camera_->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = desc_.backdrop;
    camera->fieldOfView = desc_.fieldOfView;
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 50.f;

    // A key light from above and in front, a little to the camera's side, so the face is lit and
    // the far side of the body falls into soft shade.
    engine::GameObject* key = engine::GameObject::Create("KeyLight", scene_);
    key->transform().SetPosition({-1.2f, 2.4f, 2.2f});
    key->transform().LookAt(engine::Vector3(0.f));
    key->AddComponent<engine::Light>()->intensity = 1.05f;
}

void PortraitStudio::Frame(const engine::GameObject& character) {
    const engine::Bounds bounds = RenderedBounds(character);
    const engine::Vector3 size = bounds.empty() ? engine::Vector3(1.f, 2.f, 1.f) : bounds.size();
    const engine::Vector3 centre = bounds.empty() ? engine::Vector3(0.f, 1.f, 0.f) : bounds.center();
    // Head and body: the picture ends at the knees, as a shop portrait does.
    const float top = centre.y + size.y * 0.5f;
    const float bottom = centre.y - size.y * 0.5f + size.y * 0.22f;
    const float framed = std::max(top - bottom, 0.1f);
    const engine::Vector3 target(centre.x, (top + bottom) * 0.5f, centre.z);

    const float halfView = std::tan(desc_.fieldOfView * 0.5f * DegreesToRadians);
    // Half the framed height over the tangent of half the view angle, plus half the depth so the
    // near side fits too. With the defaults, a box 2 high and 1 deep frames 1.56 units: 0.78 /
    // (0.268 * 0.86) + 0.5, about 3.9.
    const float distance = framed * 0.5f / (halfView * desc_.fill) + size.z * 0.5f;
    // The skins face +z with their left side towards -x.
    const float yaw = desc_.yawDegrees * DegreesToRadians;
    const float pitch = desc_.pitchDegrees * DegreesToRadians;
    // Unit vector from target to camera: zero yaw and pitch give (0, 0, 1), yaw turns it towards
    // -x and pitch raises it.
    const engine::Vector3 away(-std::sin(yaw) * std::cos(pitch), std::sin(pitch),
                               std::cos(yaw) * std::cos(pitch));
    camera_->transform().SetPosition(target + away * distance);
    camera_->transform().LookAt(target);
}

std::vector<std::uint8_t> PortraitStudio::Render(const engine::GameObject& skin, int& width, int& height) {
    engine::InstantiateDesc where;
    where.position = engine::Vector3(0.f);
    where.rotation = engine::Quaternion(1.f, 0.f, 0.f, 0.f);
    engine::GameObject* character = engine::Instantiate(skin, where);
    // Framed once, before the first tick, so the camera holds still while the pose plays.
    Frame(*character);

    std::vector<std::uint8_t> rgba;
    width = height = 0;
    engine::Window* window = engine::Window::Current();
    const int frames = std::max(1, desc_.frames);
    for (int i = 0; i < frames; ++i) {
        // The read is queued before the last tick, because it has to happen inside that tick,
        // before its swap. Without a window nothing is queued and the result stays empty.
        if (i == frames - 1 && window)
            window->RunBeforeSwap([&] {
                if (!window->ReadPixels(rgba, width, height)) rgba.clear();
            });
        engine::Engine::Tick(desc_.frameSeconds);
    }
    engine::DestroyImmediate(character);
    return rgba;
}

} // namespace portraits
