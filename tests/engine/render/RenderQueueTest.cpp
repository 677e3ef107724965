/*
 * Builds small scenes of mesh renderers in front of one camera and checks what a RenderQueue makes
 * of them. Each test fills the scene, calls Build with the camera, and then reads the queue's
 * batches, items or culled count. A batch points into the queue's items and into its mesh's
 * indices, and the tests follow both to learn what would be drawn. The tests of coarser meshes and
 * of the sea do their own projection and hold the queue's choice against it.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderQueue.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::MaterialHandle;
using engine::MeshRenderer;
using engine::Vector3;

class RenderQueueTest : public testsupport::EngineTest {
protected:
    // The camera at z = -20 looks along +z, so an object at z has depth z + 20: a box at z = 30 is
    // expected at depth 50.
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetSize(540, 960);
        GameObject* object = GameObject::Create("Camera");
        object->transform().SetPosition({0, 0, -20});
        camera = object->AddComponent<engine::Camera>();
    }
    // Returns the renderer so that a test can still change its materials, sorting order, layer or
    // enabled state before Build reads them.
    MeshRenderer* Add(const char* mesh, const MaterialHandle& material, const Vector3& position) {
        GameObject* object = GameObject::Create(mesh);
        object->transform().SetPosition(position);
        object->AddComponent<engine::MeshFilter>()->mesh = engine::MeshLibrary::Get(mesh);
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->materials = {material};
        return renderer;
    }
    engine::Camera* camera = nullptr;
    engine::RenderQueue queue;
    MaterialHandle grey = std::make_shared<Material>("Grey", Color(0.5f));
};

TEST_F(RenderQueueTest, AThousandBoxesOfOneShaderDrawAsOneBatchWhateverTheirColours) {
    // Forty columns from x = -10 to 9.5 and 25 rows from y = -6 to 6, at depth 50. There a view 60
    // degrees high reaches about 28.9 up and, at 540 by 960, about 16.2 sideways, so no box is
    // culled.
    for (int i = 0; i < 1000; ++i) {
        MeshRenderer* r = Add("box", grey, {(i % 40) * 0.5f - 10.f, (i / 40) * 0.5f - 6.f, 30.f});
        // Own colours do not split the batch: colour is per instance.
        if (i % 3 == 0) r->SetMaterialColor(0, Color(i / 1000.f, 0, 0, 1));
    }
    queue.Build(*camera);
    ASSERT_EQ(queue.opaqueBatches().size(), 2u); // the box's sides and its top and bottom
    EXPECT_EQ(queue.opaqueBatches()[0].count + queue.opaqueBatches()[1].count, 2000);
    EXPECT_EQ(queue.culledCount(), 0);
    EXPECT_TRUE(queue.transparentBatches().empty());
}

TEST_F(RenderQueueTest, BatchesSplitByMeshShaderAndWaterMaterial) {
    auto unlit = std::make_shared<Material>("Flat", Color(1.f), engine::ShaderKind::Unlit);
    auto seaA = std::make_shared<Material>("SeaA", Color(0, 0, 1, 1), engine::ShaderKind::Water);
    // SeaB differs from SeaA in name alone, so it is the material itself, not its colour or
    // shader, that has to part their batches.
    auto seaB = std::make_shared<Material>("SeaB", Color(0, 0, 1, 1), engine::ShaderKind::Water);
    Add("sphere", grey, {0, 0, 0});
    Add("sphere", grey, {1, 0, 0});
    Add("sphere", unlit, {2, 0, 0});
    Add("quad", seaA, {0, 1, 0});
    Add("quad", seaA, {1, 1, 0});
    Add("quad", seaB, {2, 1, 0});
    queue.Build(*camera);
    std::vector<int> counts;
    for (const engine::DrawBatch& b : queue.opaqueBatches())
        counts.push_back(b.count);
    // Lit spheres together, the unlit one alone, water by material (in no fixed order).
    ASSERT_EQ(counts.size(), 4u);
    EXPECT_EQ(counts[0], 2);
    EXPECT_EQ(counts[1], 1);
    EXPECT_EQ(counts[2] + counts[3], 3);
    EXPECT_EQ(std::min(counts[2], counts[3]), 1);
}

TEST_F(RenderQueueTest, TransparentSurfacesDrawFarthestFirstAfterSortingOrder) {
    auto glass = std::make_shared<Material>("Glass", Color(1, 1, 1, 0.5f));
    glass->transparent = true;
    MeshRenderer* near = Add("box", glass, {0, 0, 0});
    MeshRenderer* far = Add("box", glass, {0, 0, 30});
    MeshRenderer* onTop = Add("box", glass, {0, 0, 60});
    // Sorting order ranks before depth: by depth alone this box, at 80, would be drawn first.
    onTop->sortingOrder = 5;
    queue.Build(*camera);
    std::vector<float> depths;
    // A box gives one batch per sub-mesh; keeping sub-mesh 0 leaves one depth for each box. The
    // batch's first is an index into items().
    for (const engine::DrawBatch& b : queue.transparentBatches())
        if (b.subMesh == 0) depths.push_back(queue.items()[b.first].depth);
    ASSERT_EQ(depths.size(), 3u);
    EXPECT_FLOAT_EQ(depths[0], 50.f); // far
    EXPECT_FLOAT_EQ(depths[1], 20.f); // near
    EXPECT_FLOAT_EQ(depths[2], 80.f); // highest sorting order last, though farthest
    (void)near;
    (void)far;
}

TEST_F(RenderQueueTest, OnlyEnabledRenderersInsideTheViewAreDrawn) {
    Add("box", grey, {0, 0, 0});
    Add("box", grey, {0, 0, -40});  // behind the camera
    Add("box", grey, {500, 0, 0});  // far to the side
    Add("box", grey, {0, 0, 5000}); // past the far plane
    MeshRenderer* off = Add("box", grey, {1, 0, 0});
    off->SetEnabled(false);
    MeshRenderer* hidden = Add("box", grey, {-1, 0, 0});
    hidden->gameObject().SetActive(false);
    queue.Build(*camera);
    int drawn = 0;
    for (const engine::DrawBatch& b : queue.opaqueBatches())
        drawn += b.count;
    EXPECT_EQ(drawn, 2); // one box, two sub-meshes
    // Counts renderers, not sub-meshes, and just those that failed the view test: the disabled
    // renderer and the inactive object do not add to it.
    EXPECT_EQ(queue.culledCount(), 3);
}

TEST_F(RenderQueueTest, ACameraDrawsOnlyTheLayersOfItsMask) {
    Add("box", grey, {0, 0, 0});
    MeshRenderer* model = Add("box", grey, {1, 0, 0});
    model->gameObject().SetLayer(5);
    // Layer n is bit n of the mask, so this lets through layer 5 alone, and the inverse below lets
    // through the other layers.
    camera->cullingMask = 1u << 5;
    queue.Build(*camera);
    ASSERT_EQ(queue.items().size(), 2u); // the box's two sub-meshes
    // Column 3 of the model matrix is the translation, so its x tells which of the two boxes was
    // kept.
    EXPECT_EQ(queue.items()[0].model[3].x, 1.f);
    camera->cullingMask = ~(1u << 5);
    queue.Build(*camera);
    ASSERT_EQ(queue.items().size(), 2u);
    EXPECT_EQ(queue.items()[0].model[3].x, 0.f);
}

TEST_F(RenderQueueTest, ExtraSubMeshesUseTheLastMaterial) {
    auto cut = std::make_shared<Material>("Cut", Color(1, 0, 1, 1));
    MeshRenderer* one = Add("cylinder", grey, {0, 0, 0});
    MeshRenderer* two = Add("cylinder", grey, {1, 0, 0});
    two->materials = {grey, cut};
    queue.Build(*camera);
    for (const engine::DrawItem& item : queue.items()) {
        const bool isTwo = item.model[3].x == 1.f;
        // A sub-mesh takes the material at its own index, or the last one when the list is
        // shorter: sub-mesh 1 is grey with {grey} and cut with {grey, cut}.
        const Material* expected = (isTwo && item.subMesh == 1) ? cut.get() : grey.get();
        EXPECT_EQ(item.material, expected) << "renderer " << (isTwo ? 2 : 1) << " sub-mesh " << item.subMesh;
    }
    (void)one;
}

TEST_F(RenderQueueTest, ASmallRoundOnScreenDrawsTheCoarsestStandInWithinHalfAPixel) {
    const engine::MeshHandle sphere = engine::MeshLibrary::Get("sphere");
    ASSERT_GE(sphere->lods.size(), 2u);
    MeshRenderer* ball = Add("sphere", grey, {0, 0, 0});
    // The view is 60 degrees high; the camera stands at z = -20.
    const float halfHeight = 1.f / std::tan(glm::radians(30.f));
    auto drawn = [&](float distance, int pixelHeight) {
        ball->transform().SetPosition({0, 0, distance - 20.f});
        queue.Build(*camera, pixelHeight);
        EXPECT_EQ(queue.items().size(), 1u);
        const engine::Mesh* mesh = queue.items().front().mesh;
        // Pixels that one unit covers at the ball's near side; the root of 0.75, about 0.866, is
        // half the diagonal of a unit cube. At distance 40 and 960 pixels this gives 1.732 * 480 /
        // 39.13, about 21.2, so a deviation up to about 0.0235 stays within half a pixel.
        const float perUnit = halfHeight * 0.5f * float(pixelHeight) / (distance - std::sqrt(0.75f));
        // The one drawn strays within half a pixel, and the next coarser one would not.
        float deviation = 0.f;
        std::size_t next = 0;
        // The full mesh strays by 0 and the next coarser one is lods[0]; otherwise next ends one
        // past the mesh that was drawn. This relies on lods running from finest to coarsest.
        if (mesh != sphere.get()) {
            while (sphere->lods[next].mesh.get() != mesh)
                ++next;
            deviation = sphere->lods[next++].deviation;
        }
        EXPECT_LE(deviation * perUnit, engine::RenderQueue::MaxLodPixels);
        if (next < sphere->lods.size()) {
            EXPECT_GT(sphere->lods[next].deviation * perUnit, engine::RenderQueue::MaxLodPixels);
        }
        return mesh;
    };
    EXPECT_EQ(drawn(1.5f, 960), sphere.get());
    EXPECT_EQ(drawn(200.f, 960), sphere->lods.back().mesh.get());
    const engine::Mesh* middle = drawn(40.f, 960);
    EXPECT_NE(middle, sphere.get());
    EXPECT_NE(middle, sphere->lods.back().mesh.get());
    // The same sphere in a picture drawn smaller covers fewer pixels.
    EXPECT_LT(drawn(40.f, 400)->triangleCount(), middle->triangleCount());
}

TEST_F(RenderQueueTest, ASeaIsDrawnOnlyWhereItIsInView) {
    // The demo's view of a 600 m sea of 150 × 150 cells whose waves rise and fall by 0.4 m.
    camera->transform().SetPosition({0.f, 4.f, -9.f});
    camera->transform().LookAt(Vector3(0.f, 1.f, 1.f));
    // The sea's farthest corner is about 431 m from the camera, so the far plane cuts nothing off
    // and the saving has to come from the sides and from behind.
    camera->farClipPlane = 800.f;
    auto water = std::make_shared<Material>("Sea", Color(0, 0, 1, 1), engine::ShaderKind::Water);
    water->waveHeight = 0.4f;
    engine::PrimitiveDesc desc = engine::PrimitiveDesc::Of(engine::PrimitiveType::Plane);
    desc.size = Vector3(600.f, 0.f, 600.f);
    desc.subdivisions = 150;
    GameObject* sea = GameObject::Create("Sea");
    sea->transform().SetPosition({0.f, -0.35f, 0.f});
    const engine::MeshHandle mesh = engine::MeshLibrary::Get(desc);
    sea->AddComponent<engine::MeshFilter>()->mesh = mesh;
    sea->AddComponent<MeshRenderer>()->materials = {water};
    queue.Build(*camera);

    std::vector<bool> drawn(mesh->triangleCount(), false);
    std::size_t drawnCount = 0;
    for (const engine::DrawBatch& batch : queue.opaqueBatches())
        for (std::uint32_t i = batch.indexStart; i < batch.indexStart + batch.indexCount; i += 3) {
            // Three indices make a triangle, so index 12 belongs to triangle 4. A triangle covered
            // by two batches counts twice in drawnCount, which makes the limit below stricter.
            drawn[i / 3] = true;
            ++drawnCount;
        }
    // Most of the sea is behind the camera or beside the view.
    EXPECT_LT(drawnCount, mesh->triangleCount() / 5);
    // No triangle with a corner in view, at any height of its waves, is left out.
    const engine::Matrix4 viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
    const engine::Matrix4& model = sea->transform().localToWorldMatrix();
    // The lift is added in world space, after the model matrix, as waves move the surface up and
    // down. A point is in view when x, y and z lie from -w to w; w must be positive, as it is not
    // for points behind the camera.
    auto inView = [&](const Vector3& local, float lift) {
        engine::Vector4 world = model * engine::Vector4(local, 1.f);
        world.y += lift;
        const engine::Vector4 clip = viewProjection * world;
        return clip.w > 0.f && std::abs(clip.x) <= clip.w && std::abs(clip.y) <= clip.w &&
               std::abs(clip.z) <= clip.w;
    };
    int missed = 0, corners = 0;
    for (std::size_t t = 0; t < mesh->triangleCount(); ++t)
        for (int k = 0; k < 3; ++k)
            for (float lift : {-0.4f, 0.4f})
                if (inView(mesh->vertices[mesh->indices[t * 3 + k]], lift)) {
                    ++corners;
                    if (!drawn[t]) ++missed;
                }
    // Without this, a view that missed the sea would pass with no corner to check.
    EXPECT_GT(corners, 0);
    EXPECT_EQ(missed, 0);
}

} // namespace
