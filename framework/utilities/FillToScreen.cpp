/*
 * Measures the backdrop at scale 1 and sets its scale to the ratio of view size to measured size.
 * This happens on enable only, so a later change of screen size or camera zoom needs another
 * enable.
 */
#include "framework/utilities/FillToScreen.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"

namespace tarvix::common {

ENGINE_REGISTER_TYPE(FillToScreen, "FillToScreen") {
    type.Field("sprite", &FillToScreen::sprite).Field("camera", &FillToScreen::camera);
}

void FillToScreen::OnEnable() {
    if (!sprite) sprite = GetComponent<engine::MeshRenderer>();
    if (!camera) camera = engine::Camera::main();
    engine::MeshRenderer* renderer = sprite.get();
    if (!renderer) return;
    engine::Camera* view = camera.get();
    if (!view) {
        engine::Log::Error("{}: FillToScreen has no camera to fill", name());
        return;
    }
    engine::Transform& t = renderer->transform();
    // Must come before measuring: a quad 2 units wide in a view of 10 gets scale 5, and without
    // the reset the next enable would measure 10 and set 1.
    t.SetLocalScale(engine::Vec3::one);
    const engine::Vector3 size = renderer->worldBounds().size();
    if (size.x <= 0.f || size.y <= 0.f || engine::Screen::height() <= 0) return;
    const float viewHeight = 2.f * view->orthographicSize;
    // An orthographicSize of 5 on a 1080 × 1920 screen gives a view 10 high and 5.625 wide.
    const float viewWidth = viewHeight / static_cast<float>(engine::Screen::height()) *
                            static_cast<float>(engine::Screen::width());
    // Depth stays 1: the quad is flat anyway, and a zero depth scale would make its normals
    // (the inverse transpose of its matrix) infinite.
    t.SetLocalScale({viewWidth / size.x, viewHeight / size.y, 1.f});
}

} // namespace tarvix::common
