/*
 * Checks that a collector spawns copies of an item template, flies them to a target and reports
 * through two callbacks. One form of Create spawns a counted batch around the view, the other adds
 * a single item with its own start. Both feed the same list, which shrinks as items arrive; OnStep
 * follows each arrival and OnComplete the moment when none is left.
 */
#include "match/presentation/Collector.h"
#include "match/presentation/ItemCollect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "tests/support/EngineTest.h"

using engine::GameObject;
using floatfall::Collector;
using floatfall::ItemCollect;

namespace {

/// A main camera, a collector whose item template is an image with an ItemCollect, and counters
/// of the step and completion callbacks.
class CollectorTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* camera = GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        camera->transform().SetPosition({0.f, 0.f, -10.f});
        GameObject* item = GameObject::Create("Item");
        // The template stays inactive so that it takes no part itself; its copies have to be
        // switched on, which the clamp test checks.
        item->SetActive(false);
        auto* collect = item->AddComponent<ItemCollect>();
        collect->image = item->AddComponent<engine::Image>();
        collector = GameObject::Create("Collector")->AddComponent<Collector>();
        collector->itemCollectPrefab = item;
        collector->CountMax = 5;
        collector->moveSpeed = 40.f;
        // Four by two pixels at four bytes each make the 32 bytes.
        collector->iconDefault =
            engine::Sprite::FromPixels("test/coin", 4, 2, std::vector<std::uint8_t>(32, 255));
        collector->OnStep = [this] { ++steps; };
        collector->OnComplete = [this] { ++completions; };
        Frames(1);
    }
    int steps = 0;
    int completions = 0;
    Collector* collector = nullptr;
};

TEST_F(CollectorTest, CountIsClampedToZeroAndCountMax) {
    // Minus three is raised to 0 and spawns nothing; the 12 further down is cut to the CountMax of
    // 5.
    collector->Create({0.f, 0.f, 0.f}, {}, -3);
    EXPECT_TRUE(collector->itemCollects.empty());
    collector->Create({0.f, 0.f, 0.f}, {}, 12);
    ASSERT_EQ(collector->itemCollects.size(), 5u);
    EXPECT_EQ(collector->transform().childCount(), 5);
    // Each item starts inside the camera's view plane and shows the default icon at its size.
    const engine::Vector3 low = Collector::BottomLeft(), high = Collector::UpRight();
    for (const auto& item : collector->itemCollects) {
        const engine::Vector3 p = item->transform().position();
        EXPECT_GE(p.x, low.x);
        EXPECT_LE(p.x, high.x);
        EXPECT_GE(p.y, low.y);
        EXPECT_LE(p.y, high.y);
        EXPECT_EQ(p.z, 0.f);
        EXPECT_EQ(item->image->sprite, collector->iconDefault);
        EXPECT_TRUE(item->gameObject().activeSelf());
    }
}

TEST_F(CollectorTest, EveryArrivalStepsAndTheLastOneCompletesOnce) {
    const engine::Vector3 target{1.f, 2.f, 0.f};
    collector->Create(target, {}, 3);
    // This item joins the three still under way, so four steps are due but only one completion.
    collector->Create({-3.f, -3.f, 0.f}, target, {});
    // Still waiting (at most half a second) or flying: nothing reported yet.
    Frames(2);
    EXPECT_EQ(steps, 0);
    // Long enough for the longest wait and the flight at speed 40.
    Frames(120);
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(completions, 1);
    // An arrived item has to leave both the list and the hierarchy.
    EXPECT_TRUE(collector->itemCollects.empty());
    EXPECT_EQ(collector->transform().childCount(), 0);
}

TEST_F(CollectorTest, InstanceIsTheSceneCollector) {
    EXPECT_EQ(Collector::Instance(), collector);
}

} // namespace
