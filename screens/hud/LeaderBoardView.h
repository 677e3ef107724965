#pragma once

#include "framework/widgets/Item.h"
#include "framework/widgets/View.h"

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace floatfall {

/// The characters that have finished, best position first, rebuilt whenever the match controller
/// changes its leaderboard. Characters finish worst first, so the first rows are also the latest
/// finishers: a crowded match shows only those, the last of them fading out to tell that more
/// follow, and the list never grows over the arena. Content: {"$type": "LeaderBoardView",
/// "itemPrefab": {"ref": ...}, "parent": {"ref": ...}, "shownRows": 6, "fadedRows": 2}; the row
/// template carries a LeaderBoardItem and, to fade, a CanvasGroup.
class LeaderBoardView : public tarvix::common::View {
public:
    /// Rows shown, from the first; 0 shows every row.
    int shownRows = 0;
    /// How many of the last shown rows fade out while rows beyond them are hidden.
    int fadedRows = 0;

    void OnEnable() override;
    void OnDisable() override;
    void Generate() override;

    /// Builds the rows again; the view reads the match controller, not the event's list.
    void OnLeaderBoardChanged();
    /// A copy of the match controller's leaderboard sorted by position, smallest first.
    tarvix::common::ViewData GetData() override;
};

/// One leaderboard row: "#" and the position (coloured for the first three), the name (coloured
/// on the player's row) and the coins the position is worth. Content: {"$type": "LeaderBoardItem",
/// "position": ..., "bonus": ..., "name": ..., "s1": [r, g, b, a], "s2": ..., "s3": ..., "player": ...}.
class LeaderBoardItem : public tarvix::common::Item {
public:
    engine::Ref<engine::Text> position;
    engine::Ref<engine::Text> bonus;
    engine::Ref<engine::Text> name;
    engine::Color s1{1.f, 1.f, 1.f, 1.f};
    engine::Color s2{1.f, 1.f, 1.f, 1.f};
    engine::Color s3{1.f, 1.f, 1.f, 1.f};
    engine::Color player{1.f, 1.f, 1.f, 1.f};

    void UpdateUI(tarvix::common::View& view, engine::Object* data) override;
};

} // namespace floatfall
