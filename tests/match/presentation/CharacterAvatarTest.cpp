/*
 * Checks that the character preview shows a clone of the used character's model under its anchor,
 * swaps it when the selection changes and adds shields when their events arrive. The fixture
 * prepares the character table first, then builds the avatar and runs one frame so that it can
 * show its first model. The tests act through the character data and the event dispatcher, and
 * read the outcome from the transform hierarchy.
 */
#include "match/presentation/CharacterAvatar.h"

#include "match/resources/GameResource.h"

#include "framework/events/EventDispatcher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineTest.h"

using engine::GameObject;
using floatfall::CharacterAvatar;
using floatfall::CharacterData;
using floatfall::GameResource;
using tarvix::common::EventDispatcher;
using tarvix::common::EventKey;

namespace {

/// The home preview over the shipped characters: an avatar with a model anchor.
class CharacterAvatarTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The dispatcher is one shared instance, so listeners of another test are dropped before
        // the avatar subscribes.
        EventDispatcher::ClearAll();
        resources = GameResource::Instance();
        ASSERT_NE(resources, nullptr);
        // Gives the first character away if it is not owned yet, so entry 0 is in use before the
        // avatar looks for it.
        resources->OnAwake();
        GameObject* root = GameObject::Create("Avatar");
        anchor = GameObject::Create("Anchor", &root->transform());
        avatar = root->AddComponent<CharacterAvatar>();
        // The anchor has to be set before the first frame, because the preview is built under it.
        avatar->parent = anchor;
        Frames(1);
    }
    void TearDown() override {
        EventDispatcher::ClearAll();
        EngineTest::TearDown();
    }
    /// Names of the anchor's children.
    std::vector<std::string> Shown() const {
        std::vector<std::string> names;
        for (int i = 0; i < anchor->transform().childCount(); ++i)
            names.push_back(anchor->transform().GetChild(i)->gameObject().name());
        return names;
    }

    GameResource* resources = nullptr;
    GameObject* anchor = nullptr;
    CharacterAvatar* avatar = nullptr;
};

TEST_F(CharacterAvatarTest, ShowsTheCharacterInUseAndFollowsTheSelection) {
    CharacterData* starter = resources->characterDatas[0].get();
    EXPECT_EQ(avatar->characterData, starter);
    ASSERT_TRUE(avatar->character);
    EXPECT_EQ(Shown(), std::vector<std::string>{starter->model->name() + "(Clone)"});
    EXPECT_EQ(avatar->character->transform().localPosition(), engine::Vector3(0.f));

    // Unlocking another character uses it too: the preview is rebuilt, the old skin goes.
    CharacterData* other = resources->characterDatas[2].get();
    other->Unlock();
    // The children are read after a frame has run, by which time the old clone must have left the
    // anchor.
    Frames(1);
    EXPECT_EQ(avatar->characterData, other);
    EXPECT_EQ(Shown(), std::vector<std::string>{other->model->name() + "(Clone)"});
}

TEST_F(CharacterAvatarTest, ShieldsAppearAroundThePreview) {
    EventDispatcher::Instance().Dispatch(EventKey::SHIELD);
    EventDispatcher::Instance().Dispatch(EventKey::SHIELD_BLADE);
    engine::Transform& root = avatar->transform();
    // Child 0 is the anchor from SetUp, so the shields take places 1 and 2 in the order of their
    // events.
    ASSERT_EQ(root.childCount(), 3);
    EXPECT_EQ(root.GetChild(1)->gameObject().name(), resources->shield->name() + "(Clone)");
    EXPECT_EQ(root.GetChild(1)->localPosition(), engine::Vector3(0.f));
    EXPECT_EQ(root.GetChild(2)->gameObject().name(), resources->shieldBlade->name() + "(Clone)");
    EXPECT_EQ(root.GetChild(2)->localPosition(), engine::Vector3(0.f, 0.5f, 0.f));
}

TEST_F(CharacterAvatarTest, ADisabledPreviewIgnoresTheEvents) {
    avatar->SetEnabled(false);
    resources->characterDatas[1]->Unlock();
    EventDispatcher::Instance().Dispatch(EventKey::SHIELD);
    Frames(1);
    // Entry 1 is the stored selection by now, so entry 0 here proves that the disabled avatar did
    // not react.
    EXPECT_EQ(avatar->characterData, resources->characterDatas[0].get());
    // The one child is the anchor; a shield would make it two.
    EXPECT_EQ(avatar->transform().childCount(), 1);
}

} // namespace
