#pragma once

#include "framework/events/EventKey.h"

#include "engine/core/EnumNames.h"

// How content names the event keys (a designer picks one in a component's field).
ENGINE_ENUM_NAMES(
    tarvix::common::EventKey, {tarvix::common::EventKey::OnApplicationPause, "OnApplicationPause"},
    {tarvix::common::EventKey::OnApplicationResume, "OnApplicationResume"},
    {tarvix::common::EventKey::OnCoinChanged, "OnCoinChanged"},
    {tarvix::common::EventKey::OnGemChanged, "OnGemChanged"},
    {tarvix::common::EventKey::MANAGER_INIT, "MANAGER_INIT"},
    {tarvix::common::EventKey::MANAGER_LOSE, "MANAGER_LOSE"},
    {tarvix::common::EventKey::MANAGER_REPLAY, "MANAGER_REPLAY"},
    {tarvix::common::EventKey::MANAGER_NEXT, "MANAGER_NEXT"},
    {tarvix::common::EventKey::MANAGER_STARTGAME, "MANAGER_STARTGAME"},
    {tarvix::common::EventKey::MANAGER_WIN, "MANAGER_WIN"},
    {tarvix::common::EventKey::MANAGER_REVIVE, "MANAGER_REVIVE"},
    {tarvix::common::EventKey::SFX_CHANGE, "SFX_CHANGE"},
    {tarvix::common::EventKey::SOUND_CHANGE, "SOUND_CHANGE"},
    {tarvix::common::EventKey::USE_CHARACTER, "USE_CHARACTER"},
    {tarvix::common::EventKey::UNLOCK_CHARACTER, "UNLOCK_CHARACTER"},
    {tarvix::common::EventKey::OPEN_SHOP, "OPEN_SHOP"}, {tarvix::common::EventKey::CLOSE_SHOP, "CLOSE_SHOP"},
    {tarvix::common::EventKey::CHARACTER_DIE, "CHARACTER_DIE"},
    {tarvix::common::EventKey::ADD_LEADERBOARD, "ADD_LEADERBOARD"},
    {tarvix::common::EventKey::BEGIN, "BEGIN"}, {tarvix::common::EventKey::ADD_CHARACTER, "ADD_CHARACTER"},
    {tarvix::common::EventKey::SHIELD, "SHIELD"}, {tarvix::common::EventKey::SHIELD_BLADE, "SHIELD_BLADE"},
    {tarvix::common::EventKey::LOAD_LEVEL, "LOAD_LEVEL"});
