#include "engine/core/Component.h"
#include "engine/core/Destroy.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

struct Heard {
    virtual ~Heard() = default;
    int heard = 0;
};
struct Seen {
    virtual ~Seen() = default;
    int seen = 0;
};
/// Two interfaces beside the component base, so the casts land at different offsets.
struct Speaker : Behaviour, Heard, Seen {};
struct Mute : Behaviour {};

/// Casts itself from its base destructor, when it is no longer a Talker: that answer must not
/// become the one for every Talker.
struct CastsWhileDying : Behaviour {
    ~CastsWhileDying() override {
        castFoundNothing = ComponentCast<Heard>(static_cast<Component*>(this)) == nullptr;
    }
    static inline bool castFoundNothing = false;
};
struct Talker : CastsWhileDying, Heard {};

using ComponentCastTest = testsupport::EngineTest;

} // namespace

TEST_F(ComponentCastTest, AnswersAsDynamicCastDoesForEveryTypeAndTarget) {
    GameObject* object = GameObject::Create("object");
    Speaker* speaker = object->AddComponent<Speaker>();
    Mute* mute = object->AddComponent<Mute>();
    for (int round = 0; round < 2; ++round) { // the second round answers from the tables
        Component* asComponent = speaker;
        EXPECT_EQ(ComponentCast<Heard>(asComponent), static_cast<Heard*>(speaker));
        EXPECT_EQ(ComponentCast<Seen>(asComponent), static_cast<Seen*>(speaker));
        EXPECT_EQ(ComponentCast<Behaviour>(asComponent), static_cast<Behaviour*>(speaker));
        EXPECT_EQ(ComponentCast<Mute>(asComponent), nullptr);
        EXPECT_EQ(ComponentCast<Heard>(static_cast<Component*>(mute)), nullptr);
        EXPECT_EQ(ComponentCast<Heard>(static_cast<Component*>(nullptr)), nullptr);
        EXPECT_EQ(object->GetComponent<Seen>(), static_cast<Seen*>(speaker));
        EXPECT_EQ(object->GetComponent<Mute>(), mute);
    }
    // Another object of the same types gets its own components, at the same offsets.
    GameObject* other = GameObject::Create("other");
    Speaker* second = other->AddComponent<Speaker>();
    EXPECT_EQ(other->GetComponent<Seen>(), static_cast<Seen*>(second));
    EXPECT_EQ(other->GetComponent<Mute>(), nullptr);
}

TEST_F(ComponentCastTest, AComponentHalfDestroyedDoesNotTeachItsTypeAWrongAnswer) {
    GameObject* first = GameObject::Create("first");
    first->AddComponent<Talker>();
    DestroyImmediate(first);
    ASSERT_TRUE(CastsWhileDying::castFoundNothing);
    GameObject* second = GameObject::Create("second");
    auto* live = second->AddComponent<Talker>();
    EXPECT_EQ(second->GetComponent<Heard>(), static_cast<Heard*>(live));
}
