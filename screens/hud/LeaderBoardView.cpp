/*
 * Turns the match controller's leaderboard into sorted, trimmed rows. The leaderboard event leads
 * to Generate, which lets the base view do its part and then hides surplus rows and fades the
 * tail. GetData supplies the finishers in order of position, and LeaderBoardItem::UpdateUI fills
 * one row from one of them. Both read the position from the Character component, so the order and
 * the printed rank agree.
 */
#include "screens/hud/LeaderBoardView.h"

#include "match/characters/Character.h"
#include "match/game/Game.h"

#include "framework/events/EventDispatcher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <string>

namespace floatfall {

using tarvix::common::EventDispatcher;
using tarvix::common::EventKey;

ENGINE_REGISTER_TYPE(LeaderBoardView, "LeaderBoardView") {
    type.Base<tarvix::common::View>()
        .Field("shownRows", &LeaderBoardView::shownRows)
        .Field("fadedRows", &LeaderBoardView::fadedRows);
}
ENGINE_REGISTER_TYPE(LeaderBoardItem, "LeaderBoardItem") {
    type.Field("position", &LeaderBoardItem::position)
        .Field("bonus", &LeaderBoardItem::bonus)
        .Field("name", &LeaderBoardItem::name)
        .Field("s1", &LeaderBoardItem::s1)
        .Field("s2", &LeaderBoardItem::s2)
        .Field("s3", &LeaderBoardItem::s3)
        .Field("player", &LeaderBoardItem::player);
}

namespace {

// Gives 0 for null, for an object that is not a GameObject and for one without a Character, so
// such entries sort ahead of position 1.
int PositionOf(const engine::Object* entry) {
    const auto* object = dynamic_cast<const engine::GameObject*>(entry);
    const Character* c = object ? object->GetComponent<Character>() : nullptr;
    return c ? c->Position() : 0;
}

} // namespace

void LeaderBoardView::OnEnable() {
    View::OnEnable();
    EventDispatcher::Instance().AddListener(EventKey::ADD_LEADERBOARD, this,
                                            &LeaderBoardView::OnLeaderBoardChanged);
}

void LeaderBoardView::OnDisable() {
    EventDispatcher::Instance().RemoveListener(EventKey::ADD_LEADERBOARD, this,
                                               &LeaderBoardView::OnLeaderBoardChanged);
}

void LeaderBoardView::OnLeaderBoardChanged() {
    Generate();
}

void LeaderBoardView::Generate() {
    // Has to come first, because the trimming below works on items as the base call leaves them.
    View::Generate();
    const int count = static_cast<int>(items.size());
    const bool trimmed = shownRows > 0 && count > shownRows;
    const int shown = trimmed ? shownRows : count;
    // The clamp keeps a fadedRows that is negative or larger than the visible part from upsetting
    // the fade. An untrimmed list fades nothing.
    const int faded = trimmed ? std::clamp(fadedRows, 0, shown) : 0;
    for (int i = 0; i < count; ++i) {
        tarvix::common::Item* row = items[static_cast<std::size_t>(i)].get();
        if (!row) continue;
        row->gameObject().SetActive(i < shown);
        // The tail thins out towards the hidden rows: 2 faded rows show at 2/3 and 1/3.
        const int intoTail = i - (shown - faded) + 1;
        // With 6 shown and 2 faded, rows 4 and 5 get intoTail 1 and 2, and earlier rows get 0 or
        // less and full alpha. Alpha is written in both cases, so a row that was faded before
        // becomes opaque again when it leaves the tail.
        if (auto* group = row->gameObject().GetComponent<engine::CanvasGroup>())
            group->alpha =
                intoTail > 0 ? 1.f - static_cast<float>(intoTail) / static_cast<float>(faded + 1) : 1.f;
    }
}

tarvix::common::ViewData LeaderBoardView::GetData() {
    const Game* game = Game::Instance();
    // No controller means no data at all, which is distinct from the empty list of a match nobody
    // has finished yet.
    if (!game) return std::nullopt;
    std::vector<engine::Object*> entries;
    for (const auto& entry : game->leaderboard)
        if (engine::GameObject* object = entry.get()) entries.push_back(object);
    // Only the local vector is reordered. std::sort is not stable, so entries with equal positions
    // have no guaranteed order.
    std::sort(entries.begin(), entries.end(),
              [](const engine::Object* a, const engine::Object* b) { return PositionOf(a) < PositionOf(b); });
    return entries;
}

void LeaderBoardItem::UpdateUI(tarvix::common::View& owner, engine::Object* data) {
    Item::UpdateUI(owner, data);
    auto* object = dynamic_cast<engine::GameObject*>(data);
    const Character* c = object ? object->GetComponent<Character>() : nullptr;
    if (!c) return;
    const int rank = c->Position();
    if (engine::Text* label = position.get()) {
        label->text = std::string("#").append(std::to_string(rank));
        // Ranks from 4 on match none of these and keep the colour the label already has.
        if (rank == 1) label->color = s1;
        if (rank == 2) label->color = s2;
        if (rank == 3) label->color = s3;
    }
    if (engine::Text* label = name.get()) {
        label->text = c->Name();
        const Game* game = Game::Instance();
        // Compares the object rather than the name, so another character with the same name is not
        // highlighted.
        if (game && game->player.get() == object) label->color = player;
    }
    if (engine::Text* label = bonus.get()) label->text = std::to_string(Game::GetBonus(rank));
}

} // namespace floatfall
