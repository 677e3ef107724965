/*
 * Writes prefab and material files into a temporary content folder, loads them through the
 * resource loader and checks the render components that come out. A loaded prefab serves as a
 * template: the tests instantiate copies, colour those and compare them with their siblings and
 * with the library's materials. The fixture points the engine at the folder before a test loads
 * anything, so that paths such as materials/Skin resolve inside it.
 */
#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/render/Camera.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using engine::Color;
using engine::GameObject;

/// Render components written in prefab files, read by the content loader.
class RenderContentTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id and the test's name give each test a folder of its own, so tests running
        // in parallel do not remove each other's files.
        dir = std::filesystem::temp_directory_path() /
              ("floatfall-render-content-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        engine::Application::SetContentDirectory(dir.string());
    }
    void TearDown() override {
        // The engine is taken down first, while the folder its content came from still exists.
        EngineTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    // Takes a path below the content folder, extension included. The parent folders are made first
    // because an ofstream does not create them.
    void Write(const std::string& relative, const std::string& text) {
        const std::filesystem::path file = dir / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    std::filesystem::path dir;
};

TEST_F(RenderContentTest, APieceWithACutFaceLoadsAndItsCopiesColourTheirOwnFace) {
    Write("materials/Skin.json", R"({"color": "#F0C8A0"})");
    Write("resources/Prefabs/Piece/Piece.json", R"({
      "name": "Piece",
      "components": [
        {"$type": "MeshFilter", "mesh": {"primitive": "cylinder", "radius": 0.3, "height": 0.4}},
        {"$type": "MeshRenderer", "materials": ["materials/Skin", "materials/Skin"], "sortingOrder": 2}
      ]
    })");
    // The loader adds the resources folder and the extension itself: this name finds
    // resources/Prefabs/Piece/Piece.json.
    GameObject* piece = engine::Resources::Load<GameObject>("Prefabs/Piece/Piece");
    ASSERT_NE(piece, nullptr);
    const auto* filter = piece->GetComponent<engine::MeshFilter>();
    ASSERT_TRUE(filter && filter->mesh);
    EXPECT_NEAR(filter->mesh->bounds().size().y, 0.4f, 1e-4f);

    GameObject* a = engine::Instantiate(*piece);
    GameObject* b = engine::Instantiate(*piece);
    // The prefab names one material for both slots, and both copies come from it, so the red has
    // to land in a material that belongs to this renderer alone.
    a->GetComponent<engine::MeshRenderer>()->SetMaterialColor(1, Color(1, 0, 0, 1));

    const auto* ra = a->GetComponent<engine::MeshRenderer>();
    const auto* rb = b->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(ra->sortingOrder, 2);
    EXPECT_EQ(ra->GetMaterialColor(1), Color(1, 0, 0, 1));
    EXPECT_EQ(rb->GetMaterialColor(1), rb->GetMaterialColor(0));
    EXPECT_EQ(engine::MaterialLibrary::Load("materials/Skin").value->color, rb->GetMaterialColor(0));
}

TEST_F(RenderContentTest, AnEffectTemplatePlaysInItsCopiesWithTheirOwnColours) {
    Write("resources/Prefabs/Blood/Blood.json", R"({
      "name": "Blood",
      "components": [
        {"$type": "ParticleSystem", "loop": false, "playOnAwake": false, "rateOverTime": 0,
         "bursts": [{"time": 0, "count": 12}], "startLifetime": [0.5, 1], "startSize": 0.1,
         "shape": "Hemisphere", "simulationSpace": "World"},
        {"$type": "ParticleSystemRenderer", "materials": ["materials/Particle"]}
      ],
      "children": [{"name": "Mist", "components": [
        {"$type": "ParticleSystem", "loop": false, "playOnAwake": false, "rateOverTime": 0,
         "bursts": [{"time": 0, "count": 5}]},
        {"$type": "ParticleSystemRenderer", "materials": ["materials/Particle"]}]}]
    })");
    GameObject* blood = engine::Resources::Load<GameObject>("Prefabs/Blood/Blood");
    ASSERT_NE(blood, nullptr);

    GameObject* copy = engine::Instantiate(*blood);
    // Taken from the copy's own transform, so the colour set below goes to the copy's child and
    // not to the template's.
    GameObject& mist = copy->transform().GetChild(0)->gameObject();
    const Color colour(0.2f, 0.9f, 0.3f, 1);
    copy->GetComponent<engine::ParticleSystemRenderer>()->SetMaterialColor(0, colour);
    mist.GetComponent<engine::ParticleSystemRenderer>()->SetMaterialColor(0, colour);
    // Only the parent is started, and playOnAwake is off for both systems. The child's particles
    // counted below show that Play reaches child systems too.
    copy->GetComponent<engine::ParticleSystem>()->Play();
    // With rateOverTime at 0 the bursts at time 0 are the only source of particles, so one frame
    // gives exactly 12 and 5.
    Frames(1);

    EXPECT_EQ(copy->GetComponent<engine::ParticleSystem>()->particleCount(), 12);
    EXPECT_EQ(mist.GetComponent<engine::ParticleSystem>()->particleCount(), 5);
    EXPECT_EQ(mist.GetComponent<engine::ParticleSystemRenderer>()->GetMaterialColor(0), colour);
    // No file was written for this path, so it is a built-in material. Two renderers were coloured
    // through it, and it must still have its own colour.
    EXPECT_EQ(engine::MaterialLibrary::Load("materials/Particle").value->color, Color(1.f));
}

TEST_F(RenderContentTest, WrongRenderFieldsAreContentErrors) {
    Write("resources/Prefabs/Bad/Bad.json", R"({
      "name": "Bad",
      "components": [
        {"$type": "MeshFilter", "mesh": "teapot"},
        {"$type": "MeshRenderer", "materials": ["materials/Missing"]},
        {"$type": "ParticleSystem", "startSpeed": [5, 1]},
        {"$type": "Camera", "clearFlags": "Sometimes"}
      ]
    })");
    // One load has to gather the errors of all four components and not stop at the first. In
    // startSpeed, [5, 1] is a range whose maximum of 1 lies below its minimum of 5.
    const engine::LoadResult result = engine::Resources::TryLoad("Prefabs/Bad/Bad");
    EXPECT_FALSE(result.ok());
    const std::string text = result.ErrorText();
    for (const char* expected : {"unknown mesh \"teapot\"", "no material \"materials/Missing\"",
                                 "maximum below its minimum", "unknown value \"Sometimes\""})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in:\n" << text;
}

} // namespace
