/*
 * Clones a marker template for each level of a block, styles the clones by progress, fills two
 * arena badges and moves a pointer along the row. Start calls Gen, which appends to laps in level
 * order, so a marker's index can be compared with CurrentLap. Gen then starts DoRun, which reads
 * the same list after a short wait and places or slides the pointer. Because Gen appends, a second
 * call would add a second row.
 */
#include "match/presentation/AreaView.h"

#include "match/resources/GameResource.h"

#include "framework/settings/Settings.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <string>

namespace floatfall {

ENGINE_REGISTER_TYPE(AreaView, "AreaView") {
    type.Field("laps", &AreaView::laps)
        .Field("prefabs", &AreaView::prefabs)
        .Field("parent", &AreaView::parent)
        .Field("location", &AreaView::location)
        .Field("currentIcon", &AreaView::currentIcon)
        .Field("nextIcon", &AreaView::nextIcon)
        .Field("empty", &AreaView::empty)
        .Field("pass", &AreaView::pass)
        .Field("active", &AreaView::active)
        .Field("disable", &AreaView::disable);
}

namespace {

engine::Text* Label(engine::Image& marker) {
    return marker.GetComponentInChildren<engine::Text>(true);
}

} // namespace

void AreaView::Start() {
    Gen();
}

void AreaView::Gen() {
    GameResource* resources = GameResource::Instance();
    engine::GameObject* marker = prefabs.get();
    if (!resources || !marker) {
        engine::Log::Error("{}: the progress strip needs the game resources and a marker template", name());
        return;
    }
    // Hidden until DoRun has a marker to put it on.
    if (engine::GameObject* pointer = location.get()) pointer->SetActive(false);

    const int level = tarvix::common::Settings::CurrentLevel();
    const int block = resources->lapCounts;
    engine::Transform* container = parent ? &parent->transform() : nullptr;
    for (int i = 1; i <= block; ++i) {
        engine::GameObject* copy = engine::Instantiate(*marker, container);
        copy->SetActive(true);
        auto* image = copy->GetComponent<engine::Image>();
        // Returning here abandons the rest of the build: the pointer stays hidden and the badges
        // keep their pictures.
        if (!image) {
            engine::Log::Error("{}: the marker template {} has no Image", name(), marker->name());
            return;
        }
        image->sprite = empty;
        laps.emplace_back(image);
        // Integer division finds the levels before this block: with block 5 and level 12, 12 / 5 *
        // 5 is 10, so the labels run from 11 to 15.
        if (engine::Text* label = Label(*image)) label->text = std::to_string(i + level / block * block);
    }

    const int lap = resources->CurrentLap();
    for (int a = 0; a < static_cast<int>(laps.size()); ++a) {
        engine::Image* image = laps[static_cast<std::size_t>(a)].get();
        if (!image) continue;
        // With lap 2, markers 0 and 1 count as passed and marker 2 is the level to play.
        const bool passed = a < lap;
        image->sprite = passed ? pass : empty;
        if (engine::Text* label = Label(*image)) label->color = passed ? active : disable;
    }

    StartCoroutine(DoRun());
    if (engine::Image* icon = currentIcon.get())
        if (MapData* map = resources->CurrentMapData()) icon->sprite = map->icon;
    if (engine::Image* icon = nextIcon.get())
        if (MapData* map = resources->NextMapData()) icon->sprite = map->icon;
}

engine::Routine AreaView::DoRun() {
    // The wait gives the container's layout time to line up the markers, whose positions are read
    // below.
    co_await engine::Wait(0.1f);
    engine::GameObject* pointer = location.get();
    GameResource* resources = GameResource::Instance();
    if (!pointer || !resources) co_return;
    pointer->SetActive(true);
    const int lap = resources->CurrentLap();
    // Guards the indexing below, also when laps is empty.
    if (lap >= static_cast<int>(laps.size())) co_return;
    auto markerX = [this](int j) { return laps[static_cast<std::size_t>(j)]->transform().localPosition().x; };
    // The first marker has no predecessor to slide from, so the pointer is put straight onto it.
    if (lap == 0) {
        if (laps[0]) pointer->transform().SetPosition(laps[0]->transform().position());
        co_return;
    }
    if (!laps[static_cast<std::size_t>(lap)] || !laps[static_cast<std::size_t>(lap - 1)]) co_return;
    pointer->transform().SetPosition(laps[static_cast<std::size_t>(lap - 1)]->transform().position());
    // With markers at -100 and -40 the target is |-40 + 100| - 100 = -40. The absolute value means
    // the pointer slides toward larger x. Start and end are local x values of the markers, so the
    // pointer's parent has to share their x origin and scale.
    const float from = markerX(lap - 1);
    engine::Tweens::LocalMoveX(pointer->transform(), std::abs(markerX(lap) - from) + from, 0.5f);
}

} // namespace floatfall
