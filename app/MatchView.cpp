/*
 * Copies the state of the current match out of the game's objects into plain values, without
 * changing the match. One function takes a snapshot for steering, the other the facts for a result
 * line. Where an object is absent, the defaults of the returned struct stand.
 */
#include "app/MatchView.h"

#include "framework/manager/GameManager.h"
#include "match/game/Game.h"
#include "match/hits/TakeHit.h"
#include "match/jumping/CharacterJump.h"

#include "engine/core/Find.h"
#include "engine/core/Reflection.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"

#include <glm/common.hpp>

namespace floatfall {

namespace {

bool Alive(const engine::GameObject& character) {
    // An inactive character counts as dead whatever its TakeHit says; an active one without a
    // TakeHit counts as alive.
    if (!character.activeInHierarchy()) return false;
    const auto* hit = character.GetComponent<TakeHit>();
    return !hit || !hit->isDie;
}

/// The point of a hazard's box nearest to `point`; its pivot when it is not a box.
engine::Vector3 NearestPoint(const engine::GameObject& hazard, engine::Vector3 point) {
    const engine::Transform& t = hazard.transform();
    const auto* box = hazard.GetComponent<engine::BoxCollider>();
    if (!box) return t.position();
    const engine::Vector3 half = box->size * 0.5f;
    // The clamp works in the box's local space, so the hazard's rotation and scale are taken into
    // account. With a center of 0 and a size of 4 on an axis, a local 5 becomes 2, while a point
    // inside the box comes back as itself.
    return t.TransformPoint(
        glm::clamp(t.InverseTransformPoint(point), box->center - half, box->center + half));
}

void AddTagged(const char* tag, engine::Vector3 player, std::vector<engine::Vector3>& out) {
    for (const engine::GameObject* o : engine::FindGameObjectsWithTag(tag))
        out.push_back(NearestPoint(*o, player));
}

} // namespace

MatchView LookAtMatch() {
    MatchView view;
    auto* root = tarvix::common::GameManager::Instance();
    Game* game = Game::Instance();
    if (!root || !game) return view;
    view.playing = root->IsState(tarvix::common::GameState::Playing);
    // Must come before the hazards are gathered, since their nearest points are measured from
    // view.player. Without a player object that stays at the origin.
    if (const engine::GameObject* player = game->player.get()) {
        view.playerAlive = Alive(*player);
        view.player = player->transform().position();
        const auto* jump = player->GetComponent<CharacterJump>();
        view.playerGrounded = jump && jump->isGrounded;
    }
    for (const auto& c : game->characters)
        if (c && c != game->player && Alive(*c)) view.rivals.push_back(c->transform().position());
    AddTagged("Weapon", view.player, view.hazards);
    AddTagged("TrapTrain", view.player, view.hazards);
    if (const engine::Camera* camera = engine::Camera::main()) {
        view.cameraForward = camera->transform().forward();
        view.cameraRight = camera->transform().right();
    }
    return view;
}

MatchFacts ReadMatchFacts() {
    MatchFacts facts;
    const Game* game = Game::Instance();
    if (!game) return facts;
    // The arena's name is found by comparing the map's type with the enum's name table; without a
    // map or a matching entry it stays empty.
    if (const MapData* map = game->mapData.get())
        for (const auto& [type, name] : engine::EnumNames<MapData::Type>::values)
            if (type == map->type) facts.arena = name;
    facts.characters = game->allPlayer;
    facts.position = game->Position();
    return facts;
}

} // namespace floatfall
