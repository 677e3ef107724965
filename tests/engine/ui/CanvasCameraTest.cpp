#include "engine/ui/CanvasCamera.h"
#include "tests/engine/ui/UiFixture.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace {

using engine::Vector3;

using CanvasCameraTest = uitest::UiFixture;

TEST_F(CanvasCameraTest, DrawsWhatLiesUnderAWidgetWhereTheWidgetIsOnEveryScreenSize) {
    const struct { int width, height; } screens[] = {{540, 960}, {1080, 1920}, {960, 540}};
    engine::GameObject* eye = engine::GameObject::Create("ModelCamera");
    auto* camera = eye->AddComponent<engine::Camera>();
    eye->AddComponent<engine::CanvasCamera>();
    // A widget a quarter of the way in from the bottom-left corner, wherever the screen ends.
    engine::RectTransform* anchor =
        Place("Model", {0.25f, 0.25f}, {0.25f, 0.25f}, {0.5f, 0.5f}, {0.f, 0.f}, {10.f, 10.f});
    for (const auto& s : screens) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        engine::Screen::SetSize(s.width, s.height);
        Frames(1);
        const Vector3 seen = camera->WorldToScreenPoint(anchor->transform().position());
        EXPECT_NEAR(seen.x, 0.25f * static_cast<float>(s.width), 0.5f);
        EXPECT_NEAR(seen.y, 0.25f * static_cast<float>(s.height), 0.5f);
        // In front of the camera, with room for a model's depth either side of the canvas plane.
        EXPECT_GT(seen.z, camera->nearClipPlane + 100.f);
        EXPECT_LT(seen.z, camera->farClipPlane - 100.f);
        EXPECT_TRUE(camera->orthographic);
    }
}

} // namespace
