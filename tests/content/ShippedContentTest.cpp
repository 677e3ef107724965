/*
 * Loads the content that ships with the game and checks it from two sides. The content checker
 * goes over the whole directory first, for errors of form; the other tests load the game resource,
 * daily rewards and sounds through the engine and check what the game expects of them, such as
 * counts, order, prices and references that resolve. Sizes and pointers are asserted before they
 * are used, so a missing asset ends the test instead of crashing it.
 */
#include "engine/animation/Animator.h"
#include "engine/content/ContentCheck.h"
#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "framework/daily/CoinDailyReward.h"
#include "framework/daily/DailyRewards.h"
#include "framework/sound/SoundManager.h"
#include "match/resources/GameResource.h"
#include "tests/support/EngineTest.h"

#include <set>
#include <sstream>

using namespace floatfall;

namespace {

class ShippedContent : public testsupport::EngineTest {};

// Searches depth first, testing a child before its own children, and returns the first match. The
// root itself is not compared, and null means that no descendant has the name.
const engine::GameObject* FindDescendant(const engine::GameObject& root, std::string_view name) {
    for (int i = 0; i < root.transform().childCount(); ++i) {
        const engine::GameObject& child = root.transform().GetChild(i)->gameObject();
        if (child.name() == name) return &child;
        if (const engine::GameObject* deeper = FindDescendant(child, name)) return deeper;
    }
    return nullptr;
}

} // namespace

TEST_F(ShippedContent, PassesTheContentCheck) {
    std::ostringstream out;
    const int code = engine::RunContentCheck(FLOATFALL_CONTENT_DIR, out);
    EXPECT_EQ(code, 0) << out.str();
    // The first call yields an exit code and readable text, this one the report itself. The file
    // count guards against an empty directory, which has no errors either.
    const engine::ContentCheckReport report = engine::CheckContent(FLOATFALL_CONTENT_DIR);
    EXPECT_TRUE(report.errors.empty()) << out.str();
    EXPECT_GT(report.files, 10);
}

TEST_F(ShippedContent, GameResourceHoldsTheGamesContent) {
    GameResource* r = GameResource::Instance();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->lapCounts, 10);

    // The arenas, in level order.
    ASSERT_EQ(r->mapDatas.size(), 3u);
    EXPECT_EQ(r->mapDatas[0]->type, MapData::Type::Circle);
    EXPECT_EQ(r->mapDatas[1]->type, MapData::Type::Train);
    EXPECT_EQ(r->mapDatas[2]->type, MapData::Type::Square);
    for (const auto& map : r->mapDatas) {
        EXPECT_FALSE(map->model.empty());
        EXPECT_NE(map->skybox, nullptr);
        // Linear fog is scaled over end - start, so that range needs a positive width.
        EXPECT_LT(map->start, map->end);
    }

    // Normal characters first, the free starter leading and prices rising; then the elite ones.
    std::vector<const CharacterData*> normal, elite;
    // The conditional picks the list to append to. Asset order is kept within both lists, and the
    // pointers stay owned by the resource.
    for (const auto& c : r->characterDatas)
        (c->type == CharacterData::Type::Normal ? normal : elite).push_back(c.get());
    // Has to stop the test when it fails, because front() below needs an element.
    ASSERT_GE(normal.size(), 8u);
    EXPECT_GE(elite.size(), 3u);
    EXPECT_EQ(r->characterDatas.front().get(), normal.front());
    EXPECT_EQ(normal.front()->cost, 0);
    // Starts at 1 so that a predecessor exists. Equal prices fail too, and with the first at 0
    // every later one costs something.
    for (std::size_t i = 1; i < normal.size(); ++i)
        EXPECT_GT(normal[i]->cost, normal[i - 1]->cost) << normal[i]->name;
    // Every character has a portrait and a model whose animator finds all six posed parts.
    for (const auto& c : r->characterDatas) {
        SCOPED_TRACE(c->name);
        EXPECT_TRUE(static_cast<bool>(c->icon));
        const engine::GameObject* model = c->model.Get();
        ASSERT_NE(model, nullptr);
        EXPECT_NE(model->GetComponent<engine::Animator>(), nullptr);
        for (const char* part : {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"})
            EXPECT_NE(FindDescendant(*model, part), nullptr) << part;
    }

    // The set drops duplicates, so 30 different names are needed, not 30 entries.
    std::set<std::string> names(r->names.begin(), r->names.end());
    EXPECT_GE(names.size(), 30u);
    EXPECT_GE(r->colors.size(), 8u);
    // Listing addresses avoids copying the references, and a failure can still print the path.
    for (const auto* shield : {&r->shield, &r->shieldBlade, &r->shieldBreakBlade, &r->bloodEffect})
        EXPECT_NE(shield->Get(), nullptr) << shield->path();
}

TEST_F(ShippedContent, DailyRewardsAndSoundsLoad) {
    auto* daily = engine::Resources::Load<tarvix::common::DailyRewards>("DailyRewards");
    ASSERT_NE(daily, nullptr);
    ASSERT_EQ(daily->dailyRewards.size(), 7u);
    for (const auto& reward : daily->dailyRewards) {
        // The cast gives null for a reward of another kind, so all seven days have to pay coins.
        auto* coins = dynamic_cast<const tarvix::common::CoinDailyReward*>(reward.get());
        ASSERT_NE(coins, nullptr);
        EXPECT_GT(coins->coin, 0);
    }

    auto* sounds = engine::Resources::Load<tarvix::common::SoundManager>("SoundManager");
    ASSERT_NE(sounds, nullptr);
    for (const auto* clip :
         {&sounds->buttonClick, &sounds->die, &sounds->win, &sounds->login, &sounds->water, &sounds->ground,
          &sounds->collision, &sounds->tick, &sounds->start, &sounds->backgroundMusic})
        EXPECT_NE(*clip, nullptr);
    EXPECT_EQ(sounds->jumps.size(), 3u);
    EXPECT_EQ(sounds->slices.size(), 3u);
}
