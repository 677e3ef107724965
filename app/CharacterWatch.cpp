/*
 * Turns the state of each character's TakeHit into match events by comparing it with the values
 * kept from the previous look. Until the match is playing, Look also gathers characters and tries
 * to note their shields; a new death goes through Record, which names its cause with CauseName.
 * Results collect in seen_ and hazardJumps_. Fill copies them out and judges the jumps only then,
 * because the death that spoils a jump comes after it.
 */
#include "app/CharacterWatch.h"

#include "match/game/Game.h"
#include "match/hazards/WeaponSquareMove.h"
#include "match/hits/TakeHit.h"

#include "framework/manager/GameManager.h"

#include "engine/core/Find.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace floatfall {

namespace {

/// A water or falling death this soon after a knock-back counts as the knock-back's doing.
constexpr double BumpBlameSeconds = 3.0;
/// A hazard death this soon after the jump that was meant to clear it means the jump came too late.
constexpr double HazardJumpSeconds = 2.0;

std::string CauseName(const TakeHit& hit) {
    // A negative lastBumpTime counts as no bump. With a bump at 10.0, a water death at 12.5 is
    // "bump_into_water", one at 13.5 plain "water".
    const bool bumped =
        hit.lastBumpTime >= 0.0 && engine::Time::timeAsDouble() - hit.lastBumpTime <= BumpBlameSeconds;
    switch (hit.deathCause) {
    case DeathCause::Water:
        return bumped ? "bump_into_water" : "water";
    case DeathCause::Fall:
        return bumped ? "bump_into_water" : "fall";
    case DeathCause::Weapon:
        // Without a killer the cause is "blade".
        return hit.killer && hit.killer->GetComponentInParent<WeaponSquareMove>() ? "saw" : "blade";
    case DeathCause::Train:
        return "train";
    case DeathCause::None:
        break;
    }
    return "unknown";
}

bool HazardDeath(const DeathRecord& d) {
    return d.cause == "blade" || d.cause == "saw" || d.cause == "train";
}

} // namespace

void CharacterWatch::TrackNewCharacters() {
    const Game* game = Game::Instance();
    if (!game || !game->player) return;
    for (TakeHit* hit : engine::FindObjectsOfType<TakeHit>(true)) {
        if (std::any_of(tracked_.begin(), tracked_.end(),
                        [&](const Tracked& t) { return t.hit.get() == hit; }))
            continue;
        // Starts from the state as found, so a death or bump from before tracking is not reported
        // as new.
        Tracked t;
        t.hit = hit;
        t.player = &hit->gameObject() == game->player.get();
        t.dead = hit->isDie;
        t.bladeShield = hit->shieldBlade;
        t.bumpSeen = hit->lastBumpTime;
        tracked_.push_back(t);
    }
}

void CharacterWatch::NoteShields() {
    const auto* root = tarvix::common::GameManager::Instance();
    // Leaves shieldsNoted_ unset, so Look tries again next frame.
    if (!root || !root->IsState(tarvix::common::GameState::Playing)) return;
    shieldsNoted_ = true;
    for (const Tracked& t : tracked_) {
        const TakeHit* hit = t.hit.get();
        if (!hit) continue;
        if (t.player) {
            seen_.playerShield = hit->shield;
            seen_.playerBladeShield = hit->shieldBlade;
        } else if (hit->shield) {
            ++seen_.botShields;
        }
    }
}

DeathRecord CharacterWatch::Record(const Tracked& t, double matchSeconds) const {
    const TakeHit& hit = *t.hit;
    DeathRecord d;
    d.player = t.player;
    d.cause = CauseName(hit);
    d.seconds = matchSeconds;
    d.position = hit.transform().position();
    const Game* game = Game::Instance();
    d.left = game ? game->Alive() : 0;
    // Set for bots only: a bot that fell by itself, or was bumped too long ago, has another cause
    // and does not count.
    d.pushedByPlayer = !t.player && d.cause == "bump_into_water" && game && hit.lastBumper &&
                       hit.lastBumper.get() == game->player.get();
    return d;
}

void CharacterWatch::Look(double matchSeconds) {
    // Bots join during the waiting room; once the match is played the field is complete.
    if (!shieldsNoted_) {
        // Tracking comes first, so a character first seen in the frame play begins still has its
        // shield noted.
        TrackNewCharacters();
        NoteShields();
    }
    const Game* game = Game::Instance();
    for (Tracked& t : tracked_) {
        const TakeHit* hit = t.hit.get();
        if (!hit) continue;
        // A changed time means a new bump; several between two looks count as one.
        if (hit->lastBumpTime != t.bumpSeen) {
            t.bumpSeen = hit->lastBumpTime;
            if (!t.player && game && hit->lastBumper.get() == game->player.get()) ++seen_.playerBumps;
        }
        if (hit->isDie && !t.dead) seen_.deaths.push_back(Record(t, matchSeconds));
        if (!hit->isDie && t.dead && t.player) ++seen_.playerRevives;
        // A blade shield that vanishes in the frame its wearer dies is not a block.
        if (t.player && t.bladeShield && !hit->shieldBlade && !hit->isDie) ++seen_.bladeShieldBlocks;
        // Updated last, since the checks above need the previous frame's values.
        t.dead = hit->isDie;
        t.bladeShield = hit->shieldBlade;
    }
}

void CharacterWatch::NoteHazardJump(double matchSeconds) {
    hazardJumps_.push_back(matchSeconds);
}

void CharacterWatch::Fill(MatchReport& report) const {
    report.deaths = seen_.deaths;
    report.playerShield = seen_.playerShield;
    report.playerBladeShield = seen_.playerBladeShield;
    report.bladeShieldBlocks = seen_.bladeShieldBlocks;
    report.botShields = seen_.botShields;
    report.playerRevives = seen_.playerRevives;
    report.playerBumps = seen_.playerBumps;
    report.hazardJumps = static_cast<int>(hazardJumps_.size());
    report.hazardJumpsInTime =
        static_cast<int>(std::count_if(hazardJumps_.begin(), hazardJumps_.end(), [&](double jump) {
            // A jump is in time unless a hazard killed the player within the window after it. For
            // a jump at 10.0, a saw death at 11.5 spoils it, while one at 9.0 or 12.5 does not.
            // One death can spoil several jumps.
            return std::none_of(seen_.deaths.begin(), seen_.deaths.end(), [&](const DeathRecord& d) {
                return d.player && HazardDeath(d) && d.seconds >= jump &&
                       d.seconds - jump <= HazardJumpSeconds;
            });
        }));
}

} // namespace floatfall
