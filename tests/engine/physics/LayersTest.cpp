#include "tests/engine/physics/PhysicsScene.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSettings.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace engine;
using physicstest::ContactRecorder;

namespace {

class Layers : public physicstest::PhysicsTest {};

/// Collects the errors a field read reports.
struct RecordingReader final : FieldReader {
    std::vector<std::string> errors;
    // Problems are collected rather than ending the read, so a test can count them and still look
    // at the value left behind.
    void Error(const std::string& problem) override { errors.push_back(problem); }
    void Push(std::string) override {}
    void Pop() override {}
    // The values read in these tests hold no object references, so there is nothing to resolve.
    Object* ResolveReference(const nlohmann::json&) override { return nullptr; }
};

struct NoWriter final : FieldWriter {
    nlohmann::json WriteReference(const Object*) override { return nullptr; }
};

TEST_F(Layers, ShippedSettingsNameTheGameLayers) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Platform"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Grace"), 10);
    EXPECT_EQ(LayerMask::NameToLayer("Character"), 11);
    EXPECT_EQ(LayerMask::NameToLayer("Weapon"), 12);
    EXPECT_EQ(LayerMask::NameToLayer("Train"), 13);
    // An unknown name gives -1, which must not be used as a shift count or a layer index.
    EXPECT_EQ(LayerMask::NameToLayer("Nothing"), -1);
    EXPECT_EQ(LayerMask::LayerToName(11), "Character");
    // The grace layer meets neither weapons nor trains; the characters' own layer meets both.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 12));
    // The pair is asked in the opposite order from the line above, since ignoring a pair holds
    // both ways round.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(13, 10));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(11, 12));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(11, 13));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(10, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(11, 11));
    EXPECT_EQ(log.Count("physics settings"), 0);
}

TEST_F(Layers, GetMaskCombinesNamesAndSkipsUnknownOnes) {
    EXPECT_EQ(LayerMask::GetMask("Platform", "Character"), (1 << 8) | (1 << 11));
    // An unknown name adds no bit and is logged, while the known names still count.
    EXPECT_EQ(LayerMask::GetMask("Platform", "Missing"), 1 << 8);
    EXPECT_EQ(log.Count("no layer is named \"Missing\""), 1);
}

TEST_F(Layers, GraceLayerPassesThroughWeaponUntilItReturns) {
    auto* weapon = Box("Saw", {0.f, 1.f, 0.f}, {0.4f, 2.f, 2.f}, "Weapon");
    weapon->gameObject().SetLayer(LayerMask::NameToLayer("Weapon"));
    Rigidbody* hero = Character("Hero", {-2.f, 0.f, 0.f}, LayerMask::NameToLayer("Grace"));
    hero->useGravity = false;
    // This local hides the fixture's log of the same name, so the engine's messages cannot be
    // checked by that name in this test.
    auto* log = Add<ContactRecorder>(hero);
    Steps(1);

    // On the grace layer it walks straight through the weapon.
    hero->SetVelocity({4.f, 0.f, 0.f});
    Steps(50);
    EXPECT_TRUE(log->events.empty());
    EXPECT_GT(hero->transform().position().x, 2.f);

    // Back on its own layer, the way back hits the weapon.
    hero->gameObject().SetLayer(11);
    hero->SetVelocity({-4.f, 0.f, 0.f});
    Steps(50);
    EXPECT_EQ(log->events, std::vector<std::string>{"CollisionEnter Saw"});
    // Unhindered, the hero would travel 4 m in these 50 steps and end well to the left of the saw.
    // Staying at positive x shows that it was stopped.
    EXPECT_GT(hero->transform().position().x, 0.f);
}

TEST_F(Layers, LayerChangeWhileTouchingTakesEffectAtTheNextStep) {
    auto* weapon = Box("Blade", {0.f, 1.f, 0.f}, {3.f, 3.f, 3.f}, "Weapon");
    weapon->gameObject().SetLayer(12);
    Rigidbody* hero = Character("Hero", {0.f, 0.f, 0.f});
    // A kinematic body is not pushed out of the box, so the overlap lasts and only the layer
    // changes can end or begin the touch.
    hero->isKinematic = true;
    auto* log = Add<ContactRecorder>(hero);
    Steps(2);
    ASSERT_EQ(log->events, std::vector<std::string>{"CollisionEnter Blade"});

    // The grace layer ends the touch; returning while still inside begins it again.
    hero->gameObject().SetLayer(10);
    // The step between the two layer changes is needed: contacts are worked out in a step, so
    // switching there and back without one would record nothing.
    Steps(1);
    hero->gameObject().SetLayer(11);
    Steps(1);
    EXPECT_EQ(log->events, (std::vector<std::string>{"CollisionEnter Blade", "CollisionExit Blade",
                                                     "CollisionEnter Blade"}));
}

TEST_F(Layers, IgnoreLayerCollisionAtRunTime) {
    auto* ground = Box("Ground", {0.f, -0.5f, 0.f}, {10.f, 1.f, 10.f}, "Ground");
    ground->gameObject().SetLayer(21);
    Rigidbody* ball = Ball("Ball", {0.f, 0.5f, 0.f});
    ball->gameObject().SetLayer(20);
    Steps(200);
    ASSERT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
    // The ball must be asleep before the pair is ignored, or the test would not show that the
    // change wakes it.
    ASSERT_TRUE(ball->isSleeping());

    // Even a sleeping body notices its ground is gone.
    Physics::IgnoreLayerCollision(20, 21);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(21, 20));
    // Forty steps are 0.8 s, time for a fall of about 3 m, far below the limit.
    Steps(40);
    EXPECT_LT(ball->transform().position().y, -0.5f);

    // Meeting again: a new ball lands.
    Physics::IgnoreLayerCollision(21, 20, false);
    Rigidbody* second = Ball("Second", {3.f, 1.f, 0.f});
    second->gameObject().SetLayer(20);
    Steps(50);
    EXPECT_NEAR(second->transform().position().y, 0.5f, 0.02f);
}

TEST_F(Layers, EngineResetRestoresTheMatrixFromTheFile) {
    Physics::IgnoreLayerCollision(0, 0);
    ASSERT_TRUE(Physics::GetIgnoreLayerCollision(0, 0));
    // Taking the fixture down and setting it up again stands for an engine reset. The framework's
    // own TearDown after the body then matches this second SetUp.
    TearDown();
    SetUp();
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 0));
}

TEST_F(Layers, SettingsFileProblemsAreReportedAndDefaultsKept) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "floatfall-physics-settings.json";
    {
        // The enclosing braces close the stream, so the whole text is in the file before Load
        // opens it.
        std::ofstream out(file);
        // The text mixes faults with good entries: a gravity of two numbers, a number among the
        // names, a repeated name, an unknown layer and an unknown key. The iteration count and the
        // pair of "Ground" and 0 are valid and must still be taken.
        out << R"({"gravity": [0, -20], "layers": ["Default", "Ground", 7, "Ground"],
                  "ignoreCollisions": [["Ground", "Lava"], ["Ground", 0]], "solverIterations": 4,
                  "colour": "red"})";
    }
    const PhysicsSettings settings = PhysicsSettings::Load(file.string());
    std::filesystem::remove(file);

    EXPECT_EQ(settings.gravity, Vector3(0.f, -9.81f, 0.f));
    EXPECT_EQ(settings.solverIterations, 4);
    // The first "Ground" keeps index 1; the repeat at index 3 does not take the name over.
    EXPECT_EQ(settings.NameToLayer("Ground"), 1);
    // A pair may mix a name with an index, and the bad pair before it does not stop this one from
    // being read.
    EXPECT_FALSE(settings.LayersMeet(1, 0));
    EXPECT_TRUE(settings.LayersMeet(1, 1));
    const std::string name = file.string();
    EXPECT_EQ(log.Count(name + ": gravity: expected [x, y, z]"), 1);
    EXPECT_EQ(log.Count(name + ": layers[2]: expected a string"), 1);
    EXPECT_EQ(log.Count(name + ": layers[3]: layer name \"Ground\" is used twice"), 1);
    EXPECT_EQ(log.Count(name + ": ignoreCollisions[0][1]: unknown layer \"Lava\""), 1);
    EXPECT_EQ(log.Count(name + ": colour: unknown setting"), 1);
}

TEST_F(Layers, MissingOrBrokenSettingsFileLeavesEveryLayerMeeting) {
    const PhysicsSettings missing = PhysicsSettings::Load("/nonexistent/Physics.json");
    // The shipped settings keep layers 10 and 12 apart, so a true here shows that the fallback
    // lets all layers meet and does not borrow the shipped matrix.
    EXPECT_TRUE(missing.LayersMeet(10, 12));
    EXPECT_EQ(missing.NameToLayer("Default"), 0);
    EXPECT_EQ(log.Count("/nonexistent/Physics.json: physics settings not found"), 1);

    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "floatfall-physics-broken.json";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before it is loaded.
    std::ofstream(file) << "{ not json";
    const PhysicsSettings broken = PhysicsSettings::Load(file.string());
    std::filesystem::remove(file);
    EXPECT_TRUE(broken.LayersMeet(10, 12));
    EXPECT_EQ(log.Count("not valid JSON"), 1);
}

TEST_F(Layers, LayerMaskFieldReadsBitsNamesAndLists) {
    struct Case {
        nlohmann::json value;
        int mask;
        std::size_t errors;
    };
    // A bare number is taken as the bits themselves, so 5 stays 5, while a number inside a list is
    // a layer index: "Platform" with 10 gives 256 + 1024 = 1280. A list keeps its good entries
    // when one is bad.
    const Case cases[] = {
        {5, 5, 0},
        {"Character", 1 << 11, 0},
        {nlohmann::json::array({"Platform", 10}), (1 << 8) | (1 << 10), 0},
        {nlohmann::json::array({"Platform", "Lava"}), 1 << 8, 1},
        {"Lava", -7, 1},
        {true, -7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.dump());
        RecordingReader reader;
        // The mask starts at -7, a value no good case expects, so finding it afterwards proves
        // that a failed read left the field untouched.
        LayerMask mask(-7);
        FieldTraits<LayerMask>::Read(c.value, mask, reader);
        EXPECT_EQ(mask.value, c.mask);
        EXPECT_EQ(reader.errors.size(), c.errors);
    }
    NoWriter writer;
    // Layers are written in bit order, by name where they have one and by index otherwise, so bit
    // 3 becomes a number and bit 8 becomes "Platform".
    EXPECT_EQ(FieldTraits<LayerMask>::Write(LayerMask((1 << 8) | (1 << 3)), writer),
              nlohmann::json::parse(R"([3, "Platform"])"));
}

TEST_F(Layers, ConstraintsFieldReadsNamesAndListsAndWritesThemBack) {
    struct Case {
        nlohmann::json value;
        RigidbodyConstraints expected;
        bool error;
    };
    // A number is read as the flag value, so 16 is accepted as FreezeRotationX. Both an unknown
    // name and the number 1 are refused with an error and leave the starting None.
    const Case cases[] = {
        {"FreezeRotation", RigidbodyConstraints::FreezeRotation, false},
        {nlohmann::json::array({"FreezeRotation", "FreezePositionY"}),
         RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY, false},
        {16, RigidbodyConstraints::FreezeRotationX, false},
        {"FreezeEverything", RigidbodyConstraints::None, true},
        {1, RigidbodyConstraints::None, true},
    };
    NoWriter writer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.dump());
        RecordingReader reader;
        RigidbodyConstraints read = RigidbodyConstraints::None;
        FieldTraits<RigidbodyConstraints>::Read(c.value, read, reader);
        EXPECT_EQ(read, c.expected);
        EXPECT_EQ(reader.errors.empty(), !c.error);
        // A refused value leaves nothing worth writing, so the round trip is tried only for good
        // ones.
        if (c.error) continue;
        RigidbodyConstraints again = RigidbodyConstraints::None;
        // The round trip compares the constraints and not the JSON, so the written form may differ
        // from the input, as with a number coming back as a name.
        FieldTraits<RigidbodyConstraints>::Read(FieldTraits<RigidbodyConstraints>::Write(read, writer), again,
                                                reader);
        EXPECT_EQ(again, read);
    }
}

TEST_F(Layers, ComponentsAreRegisteredForContent) {
    struct Case {
        const char* type;
        std::vector<const char*> fields;
    };
    const Case cases[] = {
        {"Rigidbody", {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "constraints"}},
        {"BoxCollider", {"isTrigger", "friction", "bounciness", "center", "size"}},
        {"SphereCollider", {"isTrigger", "center", "radius"}},
        {"CapsuleCollider", {"isTrigger", "center", "radius", "height", "direction"}},
        {"MeshCollider", {"isTrigger", "vertices", "triangles", "convex"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const TypeInfo* type = TypeRegistry::Find(c.type);
        // This stops the whole test, not just this pass, because the lines below read through the
        // pointer.
        ASSERT_NE(type, nullptr);
        EXPECT_TRUE(type->factory);
        // Field names are looked up as strings, so renaming one breaks content that uses it. The
        // name is added to the failure message, as the trace names only the type.
        for (const char* field : c.fields)
            EXPECT_NE(type->FindField(field), nullptr) << field;
    }
}

} // namespace
