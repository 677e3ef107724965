/*
 * Covers scene changes, object searches and cloning. The fixture registers two scenes whose
 * callbacks each create one object and loads the first, so tests begin with \"home object\"
 * present and can switch to scene 1. Marker supplies the fields that cloning must copy or
 * redirect, and counts its own Awake calls. Ref handles tell which objects outlived a scene
 * change.
 */
#include "engine/core/Component.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

struct Marker : Behaviour {
    int value = 0;
    Ref<GameObject> target;
    Ref<Marker> peer;
    // Left out of the registered fields on purpose of the cloning test: a copy starts at 0 and
    // counts just its own Awake. Were the source's 1 copied along, the copy would end at 2.
    int awakes = 0;
    void Awake() override { ++awakes; }
};

class SceneTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::RegisterScene(
            0, "Home", [](Scene&) { GameObject::Create("home object")->AddComponent<Marker>(); });
        SceneManager::RegisterScene(1, "Match", [](Scene&) { GameObject::Create("match object"); });
        SceneManager::LoadSceneImmediate(0);
    }
};

} // namespace

// These are the fields the cloning test expects to find in the copy, one plain value and two kinds
// of reference.
ENGINE_REGISTER_TYPE(Marker, "TestMarker") {
    type.Field("value", &Marker::value);
    type.Field("target", &Marker::target);
    type.Field("peer", &Marker::peer);
}

TEST_F(SceneTest, LoadSceneIsDeferredToTheEndOfTheFrame) {
    Ref<GameObject> home(FindGameObject("home object"));
    SceneManager::LoadScene(1);
    // LoadScene has only made a request so far; the old scene and its objects remain usable until
    // the frame ends.
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
    EXPECT_TRUE(home);
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
    EXPECT_FALSE(home);
    EXPECT_NE(FindGameObject("match object"), nullptr);
}

TEST_F(SceneTest, MarkedObjectsSurviveSceneLoads) {
    GameObject* keeper = GameObject::Create("keeper");
    GameObject* child = GameObject::Create("child", &keeper->transform());
    child->transform().SetLocalPosition({1, 2, 3});
    // Only the child is marked, so it must leave its parent, which goes down with the old scene.
    // The parent stands at the origin, hence the world position equals the local (1, 2, 3).
    child->DontDestroyOnLoad();
    Ref<GameObject> kept(child);
    Ref<GameObject> parent(keeper);
    SceneManager::LoadScene(1);
    Frames(1);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(parent);
    // Moved to the root with its world pose.
    EXPECT_EQ(kept->transform().parent(), nullptr);
    EXPECT_EQ(kept->transform().position(), Vector3(1, 2, 3));
}

TEST_F(SceneTest, FindObjectOfTypeSeesActiveObjectsOnly) {
    Marker* home = FindObjectOfType<Marker>();
    ASSERT_NE(home, nullptr);
    home->gameObject().SetActive(false);
    EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
    // Passing true includes inactive objects in the search.
    EXPECT_EQ(FindObjectOfType<Marker>(true), home);
}

TEST_F(SceneTest, InstantiateCopiesFieldsAndRemapsReferencesIntoTheCopy) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", &root->transform());
    GameObject* outside = GameObject::Create("outside");
    auto* a = root->AddComponent<Marker>();
    auto* b = child->AddComponent<Marker>();
    a->value = 7;
    a->target = child;
    a->peer = b;
    // The one reference that points outside the cloned tree. It has no counterpart in the copy and
    // must keep its original target, whereas the two on the root have to move to the copied child.
    b->target = outside;
    child->transform().SetLocalPosition({0, 1, 0});

    GameObject* copy = Instantiate(*root, Vector3(5, 0, 0), QuaternionIdentity);
    auto* ca = copy->GetComponent<Marker>();
    ASSERT_NE(ca, nullptr);
    EXPECT_EQ(copy->name(), "root(Clone)");
    EXPECT_EQ(ca->value, 7);
    EXPECT_EQ(ca->target->name(), "child");
    EXPECT_NE(ca->target.get(), child);
    EXPECT_EQ(ca->peer.get(), ca->target->GetComponent<Marker>());
    EXPECT_EQ(ca->peer->target.get(), outside);
    // The root copy is placed at (5, 0, 0) and the child keeps its local offset (0, 1, 0), giving
    // (5, 1, 0).
    EXPECT_EQ(ca->target->transform().position(), Vector3(5, 1, 0));
    EXPECT_EQ(ca->awakes, 1);
}

TEST_F(SceneTest, InstantiateOfAnInactiveTemplateStaysAsleep) {
    GameObject* templ = GameObject::Create("template");
    // Switching off comes before adding the marker, so the template itself has not awoken when it
    // is cloned.
    templ->SetActive(false);
    templ->AddComponent<Marker>();
    GameObject* copy = Instantiate(*templ, nullptr);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->GetComponent<Marker>()->awakes, 0);
    copy->SetActive(true);
    EXPECT_EQ(copy->GetComponent<Marker>()->awakes, 1);
}

TEST_F(SceneTest, SearchesFromAwakeSeeTheWholeNewTree) {
    struct Seeker : Behaviour {
        bool sawLater = false;
        void Awake() override { sawLater = FindGameObject("later") != nullptr; }
    };
    GameObject* root = GameObject::Create("root");
    // Keeps the seeker asleep while the tree is being built; on an active root it would awake
    // before \"later\" was created.
    root->SetActive(false);
    GameObject::Create("first", &root->transform())->AddComponent<Seeker>();
    GameObject::Create("later", &root->transform());
    root->SetActive(true);
    // \"first\" comes before its sibling \"later\", so a true result shows that the search already
    // sees objects further on in the tree when the first Awake runs.
    EXPECT_TRUE(root->transform().GetChild(0)->gameObject().GetComponent<Seeker>()->sawLater);
}
