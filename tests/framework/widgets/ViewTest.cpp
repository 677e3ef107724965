#include "framework/widgets/Item.h"
#include "framework/widgets/View.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "tests/support/EngineTest.h"

#include <vector>

using namespace tarvix::common;
using engine::GameObject;
using engine::Ref;

namespace {

/// A row that keeps what it was given, and whether it was already visible then.
class RecordingItem : public Item {
public:
    void UpdateUI(View& owner, engine::Object* data) override {
        Item::UpdateUI(owner, data);
        shown = data;
        activeWhenFilled = gameObject().activeSelf();
    }
    engine::Object* shown = nullptr;
    bool activeWhenFilled = true;
};

/// A view showing whatever the test puts in `data`.
class ListView : public View {
public:
    ViewData GetData() override { return data; }
    ViewData data;
};

/// A view under an inactive object, so the test fills it before its first build; the row template
/// is an inactive object of the scene and rows go under "Content".
class ViewTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (const char* name : {"first", "second", "third"})
            elements.push_back(GameObject::Create(name));
        GameObject* row = GameObject::Create("Row");
        row->SetActive(false);
        row->AddComponent<RecordingItem>();
        content = GameObject::Create("Content");
        holder = GameObject::Create("View");
        holder->SetActive(false);
        view = holder->AddComponent<ListView>();
        view->itemPrefab = row;
        view->parent = content;
    }
    std::vector<engine::Object*> Elements(int count) const {
        return std::vector<engine::Object*>(elements.begin(), elements.begin() + count);
    }
    RecordingItem& Row(int i) const { return static_cast<RecordingItem&>(*view->Items().at(i)); }

    std::vector<engine::Object*> elements;
    GameObject* content = nullptr;
    GameObject* holder = nullptr;
    ListView* view = nullptr;
};

} // namespace

ENGINE_REGISTER_TYPE(RecordingItem, "RecordingItem") {
    type.Base<Item>();
}

TEST_F(ViewTest, EnablingBuildsOneRowPerElementInOrder) {
    view->data = Elements(3);
    holder->SetActive(true);
    ASSERT_EQ(view->Items().size(), 3u);
    EXPECT_EQ(content->transform().childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Row(i).index, i);
        EXPECT_EQ(Row(i).shown, elements[i]);
        EXPECT_EQ(Row(i).view.get(), view);
        // Filled while still hidden, then shown.
        EXPECT_FALSE(Row(i).activeWhenFilled);
        EXPECT_TRUE(Row(i).gameObject().activeSelf());
        EXPECT_EQ(&Row(i).transform().parent()->gameObject(), content);
    }
}

TEST_F(ViewTest, EnablingAgainReplacesTheRows) {
    view->data = Elements(3);
    holder->SetActive(true);
    std::vector<Ref<Item>> first = view->Items();
    holder->SetActive(false);
    view->data = Elements(2);
    holder->SetActive(true);
    ASSERT_EQ(view->Items().size(), 2u);
    Frames(1);
    for (const Ref<Item>& old : first)
        EXPECT_FALSE(old);
    EXPECT_EQ(content->transform().childCount(), 2);
    EXPECT_EQ(Row(1).index, 1);
}

TEST_F(ViewTest, EmptyOrAbsentDataShowsNoRows) {
    struct Case {
        const char* what;
        ViewData data;
    };
    const Case cases[] = {{"an empty list", std::vector<engine::Object*>{}}, {"no list", std::nullopt}};
    for (const Case& c : cases) {
        // A build with rows first, so that the old rows must go.
        view->data = Elements(3);
        view->Generate();
        view->data = c.data;
        view->Generate();
        EXPECT_TRUE(view->Items().empty()) << c.what;
        Frames(1);
        EXPECT_EQ(content->transform().childCount(), 0) << c.what;
    }
}

TEST_F(ViewTest, AViewWithoutRowTemplateReportsItAndShowsNothing) {
    view->itemPrefab = nullptr;
    view->data = Elements(2);
    holder->SetActive(true);
    EXPECT_TRUE(view->Items().empty());
    EXPECT_EQ(log.Count("the view has no row template (itemPrefab)", spdlog::level::err), 1);
}
