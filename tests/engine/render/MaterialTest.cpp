/*
 * Tests that a renderer asked to change a material changes a copy of its own, so that the shared
 * material and the other renderers holding it keep their look. The first fixture gives each test
 * one shared material and builds renderers whose two slots both point at it; the tests then colour
 * a slot and compare handles, colours and ownership. The second fixture adds a content folder in
 * the temporary directory, where tests write small JSON files and load them back by path as shared
 * materials. An engine reset or a cleared library makes the next load look at the folder again.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "tests/engine/render/TestFieldReader.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <type_traits>
#include <unistd.h>

namespace {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::MaterialHandle;
using engine::MeshRenderer;

// The shared list hands out read-only materials: writing through materials[i] does not compile,
// so a change always goes through the renderer's own copy.
static_assert(
    std::is_const_v<std::remove_reference_t<decltype(*std::declval<MeshRenderer&>().materials[1])>>);

const Color Red{1, 0, 0, 1};
const Color Green{0, 1, 0, 1};
// The shared material's colour differs from Red and Green, so a write that leaked into the shared
// material shows up in a comparison.
const Color Skin{0.9f, 0.7f, 0.6f, 1};

class MaterialTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // gtest builds a new fixture for each test, so a colour changed in one test cannot show in
        // the next.
        shared = std::make_shared<Material>("Skin", Skin);
    }
    // Builds an object with a two-slot renderer. Both slots hold the fixture's shared handle, so a
    // change to slot 1 can be checked against slot 0 of the same piece as well as against another
    // piece.
    MeshRenderer* Piece(const char* name) {
        GameObject* object = GameObject::Create(name);
        object->AddComponent<engine::MeshFilter>()->mesh = engine::MeshLibrary::Get("cylinder");
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->materials = {shared, shared};
        return renderer;
    }
    MaterialHandle shared;
};

TEST_F(MaterialTest, ColouringOneRendererLeavesTheSharedMaterialAndOtherRenderersAlone) {
    MeshRenderer* a = Piece("A");
    MeshRenderer* b = Piece("B");

    a->SetMaterialColor(1, Red);

    EXPECT_EQ(a->GetMaterialColor(1), Red);
    EXPECT_TRUE(a->ownsMaterial(1));
    // Material 0 of the same renderer and every material of the other stay shared and unchanged.
    EXPECT_FALSE(a->ownsMaterial(0));
    // Handles compare by address: the very same material must still be in the slot, not merely an
    // equal one.
    EXPECT_EQ(a->materials[0], shared);
    EXPECT_EQ(b->materials[1], shared);
    EXPECT_EQ(b->GetMaterialColor(1), Skin);
    EXPECT_EQ(shared->color, Skin);
}

TEST_F(MaterialTest, TheOwnCopyIsMadeOnceAndKeepsTheSharedSettings) {
    auto water = std::make_shared<Material>("Sea", Green, engine::ShaderKind::Water);
    // Set after construction and unrelated to colour, so finding it in the copy shows that more
    // than the colour is carried over.
    water->waveHeight = 0.3f;
    MeshRenderer* r = Piece("A");
    r->materials[0] = water;

    // The first request makes the copy. SetMaterialColor must then write into this same object; a
    // second copy would have another address and leave this reference with the old colour.
    Material& own = r->GetMaterial(0);
    r->SetMaterialColor(0, Red);

    EXPECT_EQ(&r->GetMaterial(0), &own);
    EXPECT_EQ(own.shader, engine::ShaderKind::Water);
    EXPECT_FLOAT_EQ(own.waveHeight, 0.3f);
    EXPECT_EQ(own.color, Red);
    EXPECT_EQ(water->color, Green);
}

TEST_F(MaterialTest, ReplacingASlotWithASharedMaterialDropsTheOwnCopy) {
    MeshRenderer* r = Piece("A");
    r->SetMaterialColor(1, Red);
    // Assigning a handle gives up the red copy. The next SetMaterialColor has to start a new copy
    // rather than write into the shared material now in the slot.
    r->materials[1] = shared;
    EXPECT_FALSE(r->ownsMaterial(1));
    r->SetMaterialColor(1, Green);
    EXPECT_EQ(r->GetMaterialColor(1), Green);
    EXPECT_EQ(shared->color, Skin);
}

TEST_F(MaterialTest, ACopiedObjectStartsWithTheLookOfItsOriginalButColoursItself) {
    MeshRenderer* original = Piece("Original");
    original->SetMaterialColor(1, Red);

    GameObject* copy = engine::Instantiate(original->gameObject());
    auto* copied = copy->GetComponent<MeshRenderer>();

    EXPECT_EQ(copied->GetMaterialColor(1), Red);
    // The copy shows red without owning a material yet. Colouring it must therefore make a copy
    // first, or the original would turn green with it.
    EXPECT_FALSE(copied->ownsMaterial(1));
    copied->SetMaterialColor(1, Green);
    EXPECT_EQ(copied->GetMaterialColor(1), Green);
    EXPECT_EQ(original->GetMaterialColor(1), Red);
}

TEST_F(MaterialTest, AskingPastTheEndGrowsTheListWithAWarning) {
    GameObject* object = GameObject::Create("Bare");
    auto* renderer = object->AddComponent<MeshRenderer>();

    // The list is empty, so slot 1 lies past its end. The list grows to two slots: slot 0 shows
    // the default material and slot 1 takes the red.
    renderer->SetMaterialColor(1, Red);

    EXPECT_EQ(renderer->materialCount(), 2);
    EXPECT_EQ(renderer->GetMaterialColor(1), Red);
    EXPECT_EQ(renderer->GetMaterialColor(0), engine::MaterialLibrary::Default()->color);
    // Exactly one warning, because the colour reads above find their slots already there.
    EXPECT_EQ(log.Count("material 1 was asked for", spdlog::level::warn), 1);
    EXPECT_EQ(engine::MaterialLibrary::Default()->color, Color(1.f));
}

TEST_F(MaterialTest, ParticleRenderersColourTheirOwnCopyToo) {
    auto blood = std::make_shared<Material>("Blood", Color(1.f), engine::ShaderKind::Unlit);
    GameObject* first = GameObject::Create("First");
    GameObject* second = GameObject::Create("Second");
    auto* a = first->AddComponent<engine::ParticleSystemRenderer>();
    auto* b = second->AddComponent<engine::ParticleSystemRenderer>();
    // Both renderers hold one handle, so b would turn red too if a wrote into the shared material.
    a->materials = {blood};
    b->materials = {blood};
    a->SetMaterialColor(0, Red);
    EXPECT_EQ(a->GetMaterialColor(0), Red);
    EXPECT_EQ(b->GetMaterialColor(0), Color(1.f));
}

class MaterialLibraryTest : public MaterialTest {
protected:
    void SetUp() override {
        MaterialTest::SetUp();
        // The process id and the test's name keep this folder apart from those of other tests and
        // of test processes running at the same time.
        dir = std::filesystem::temp_directory_path() /
              ("floatfall-materials-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "materials");
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        MaterialTest::TearDown();
    }
    // Writes a material file by its bare name, replacing an earlier one. The stream is a
    // temporary, so the file is flushed and closed when the statement ends, before a following
    // Load reads it.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / "materials" / (name + ".json")) << text;
    }
    std::filesystem::path dir;
};

TEST_F(MaterialLibraryTest, LoadsAMaterialFileOnceAndSharesIt) {
    Write("Lava", R"({"color": [1, 0.3, 0, 1], "shader": "Unlit", "transparent": true})");
    auto first = engine::MaterialLibrary::Load("materials/Lava", dir.string());
    ASSERT_TRUE(first.value) << first.ErrorText();
    EXPECT_EQ(first.value->color, Color(1, 0.3f, 0, 1));
    EXPECT_EQ(first.value->shader, engine::ShaderKind::Unlit);
    EXPECT_TRUE(first.value->transparent);
    // The same handle comes back, not an equal material, so users of one path share one object.
    EXPECT_EQ(engine::MaterialLibrary::Load("materials/Lava", dir.string()).value, first.value);
    // Like other content, the file is read afresh after an engine reset.
    Write("Lava", R"({"color": [0, 0, 1, 1]})");
    engine::Engine::Reset();
    EXPECT_EQ(engine::MaterialLibrary::Load("materials/Lava", dir.string()).value->color, Color(0, 0, 1, 1));
    // The old handle keeps its material alive and unchanged; the reset affects later loads only.
    EXPECT_EQ(first.value->color, Color(1, 0.3f, 0, 1));
}

TEST_F(MaterialLibraryTest, BuiltInMaterialsNeedNoFileAndAFileOverridesThem) {
    auto water = engine::MaterialLibrary::Load("materials/Water", dir.string());
    ASSERT_TRUE(water.value) << water.ErrorText();
    EXPECT_EQ(water.value->shader, engine::ShaderKind::Water);
    // Drops what was loaded, so that the next load of the same path finds the file written below.
    engine::MaterialLibrary::Clear();
    Write("Water", R"({"color": "#102030"})");
    auto overridden = engine::MaterialLibrary::Load("materials/Water", dir.string());
    ASSERT_TRUE(overridden.value) << overridden.ErrorText();
    // The file names no shader. Getting Lit instead of Water shows that a file replaces the
    // built-in material whole and is not merged over it.
    EXPECT_EQ(overridden.value->shader, engine::ShaderKind::Lit);
}

TEST_F(MaterialLibraryTest, BrokenOrMissingMaterialsAreReportedWithTheirFile) {
    Write("Broken", "{ not json");
    Write("Typo", R"({"colour": [1, 0, 0, 1]})");
    Write("WrongKind", R"({"shader": "Glass"})");
    struct Case {
        const char* path;
        const char* expected;
    };
    // The first three files exist but cannot be read as materials, the fourth is absent, and the
    // last two paths point outside the content folder, one by climbing up and one by being
    // absolute.
    const Case cases[] = {{"materials/Broken", "not valid JSON"},
                          {"materials/Typo", "no field \"colour\""},
                          {"materials/WrongKind", "unknown value \"Glass\""},
                          {"materials/Nothing", "no material \"materials/Nothing\""},
                          {"../outside", "leaves the content folder"},
                          {"/etc/passwd", "leaves the content folder"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto result = engine::MaterialLibrary::Load(c.path, dir.string());
        EXPECT_FALSE(result.value);
        EXPECT_NE(result.ErrorText().find(c.expected), std::string::npos) << result.ErrorText();
    }
}

TEST_F(MaterialLibraryTest, ContentNamesMaterialsByPath) {
    Write("Grass", R"({"color": [0, 1, 0, 1]})");
    rendertest::TestFieldReader reader(dir.string());
    std::vector<MaterialHandle> materials;
    engine::FieldTraits<std::vector<MaterialHandle>>::Read(
        nlohmann::json::parse(R"(["materials/Grass", null])"), materials, reader);
    ASSERT_TRUE(reader.errors.empty()) << reader.errors.front();
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(materials[0]->color, Green);
    // A null entry is a valid empty slot: it keeps its place in the list and reports no error.
    EXPECT_EQ(materials[1], nullptr);

    engine::MaterialHandle missing;
    // Errors gather in the reader in the order of the reads: an unknown path first, then a number
    // where a path belongs.
    engine::FieldTraits<MaterialHandle>::Read("materials/Nope", missing, reader);
    engine::FieldTraits<MaterialHandle>::Read(42, missing, reader);
    ASSERT_EQ(reader.errors.size(), 2u);
    EXPECT_NE(reader.errors[0].find("no material"), std::string::npos);
    EXPECT_NE(reader.errors[1].find("expected a material path"), std::string::npos);

    rendertest::TestFieldWriter writer;
    // Writing gives back the path the material was loaded by, so a material reference survives
    // being read and written.
    EXPECT_EQ(engine::FieldTraits<MaterialHandle>::Write(materials[0], writer), "materials/Grass");
}

} // namespace
