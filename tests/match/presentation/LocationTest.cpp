/*
 * Checks that an arena keeps its third and fourth blades only when the stored level counter is
 * high enough: the third from 10, the fourth from 20. The counter is stored before the arena runs
 * its first frame, since the blades are set then.
 */
#include "match/presentation/Location.h"

#include "framework/settings/Settings.h"

#include "engine/core/GameObject.h"
#include "tests/support/EngineTest.h"

using engine::GameObject;
using floatfall::Location;

namespace {

class LocationTest : public testsupport::EngineTest {};

TEST_F(LocationTest, ExtraBladesFollowTheStoredLevelCounter) {
    struct Case {
        int counter;
        bool third, fourth;
    };
    // The cases stand on both sides of each limit, 9 and 10 for the third blade, 19 and 20 for the
    // fourth; 57 shows that both stay on beyond.
    const Case cases[] = {{0, false, false}, {9, false, false}, {10, true, false},
                          {19, true, false}, {20, true, true},  {57, true, true}};
    for (const Case& c : cases) {
        tarvix::common::Settings::SetCurrentLevel(c.counter);
        // The arena is built inactive, as the loader does, with both blades present.
        GameObject* arena = GameObject::Create("Arena");
        arena->SetActive(false);
        GameObject* blade3 = GameObject::Create("Blade3", &arena->transform());
        GameObject* blade4 = GameObject::Create("Blade4", &arena->transform());
        auto* location = arena->AddComponent<Location>();
        location->blade3 = blade3;
        location->blade4 = blade4;
        // Activation comes after the fields are filled, so the component finds both blades when it
        // starts.
        arena->SetActive(true);
        Frames(1);
        EXPECT_EQ(blade3->activeSelf(), c.third) << "counter " << c.counter;
        EXPECT_EQ(blade4->activeSelf(), c.fourth) << "counter " << c.counter;
    }
}

TEST_F(LocationTest, AnUnsetBladeIsLeftOut) {
    tarvix::common::Settings::SetCurrentLevel(25);
    GameObject* arena = GameObject::Create("Arena");
    GameObject* blade4 = GameObject::Create("Blade4", &arena->transform());
    blade4->SetActive(false);
    // Counter 25 asks for both blades; the null blade3 must be skipped without keeping blade4 from
    // being switched on.
    arena->AddComponent<Location>()->blade4 = blade4;
    Frames(1);
    EXPECT_TRUE(blade4->activeSelf());
}

} // namespace
