/*
 * Collects the course of one match from the event hub, listening from construction to destruction.
 * Coin events carry the new balance and not the change, so the watch remembers the last balance
 * and sums rises and falls separately.
 */
#include "app/MatchWatch.h"

#include "framework/settings/Settings.h"

#include <any>

namespace floatfall {

using tarvix::common::EventDispatcher;
using tarvix::common::EventKey;

MatchWatch::MatchWatch() : balance_(tarvix::common::Settings::Coin()) {
    auto& hub = EventDispatcher::Instance();
    hub.AddListener(EventKey::MANAGER_STARTGAME, this, &MatchWatch::OnStart);
    hub.AddListener(EventKey::MANAGER_WIN, this, &MatchWatch::OnWin);
    hub.AddListener(EventKey::MANAGER_LOSE, this, &MatchWatch::OnLose);
    hub.AddListener(EventKey::OnCoinChanged, this, &MatchWatch::OnCoinChanged);
}

MatchWatch::~MatchWatch() {
    auto& hub = EventDispatcher::Instance();
    // Mirrors the constructor: a listener left in the hub would point to a destroyed watch.
    hub.RemoveListener(EventKey::MANAGER_STARTGAME, this, &MatchWatch::OnStart);
    hub.RemoveListener(EventKey::MANAGER_WIN, this, &MatchWatch::OnWin);
    hub.RemoveListener(EventKey::MANAGER_LOSE, this, &MatchWatch::OnLose);
    hub.RemoveListener(EventKey::OnCoinChanged, this, &MatchWatch::OnCoinChanged);
}

void MatchWatch::Decide(bool won) {
    // The first result stands; a loss reported after a win changes nothing.
    if (decided_) return;
    decided_ = true;
    won_ = won;
}

void MatchWatch::OnCoinChanged(const tarvix::common::EventPayload& payload) {
    // The pointer form of any_cast gives null for a payload that is not an int, where the
    // reference form would throw.
    const int* balance = std::any_cast<int>(&payload);
    if (!balance) return;
    // Widened so that the difference of two ints cannot overflow. Balances of 100, 130 and 110
    // give 30 earned and 20 spent.
    const long long change = static_cast<long long>(*balance) - balance_;
    if (change > 0) earned_ += static_cast<int>(change);
    if (change < 0) spent_ += static_cast<int>(-change);
    balance_ = *balance;
}

} // namespace floatfall
