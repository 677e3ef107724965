/*
 * Shows the stored coin balance and, when it grows, sends flying icons from a source object to
 * this one. Enabling reads the balance and subscribes to the coin event. Each event reads the
 * balance again and compares it with the last one shown, so the event itself need not carry an
 * amount.
 */
#include "screens/hud/CoinCounter.h"

#include "match/presentation/Collector.h"

#include "framework/events/EventDispatcher.h"
#include "framework/settings/Settings.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

#include <string>

namespace floatfall {

using tarvix::common::EventDispatcher;
using tarvix::common::EventKey;

ENGINE_REGISTER_TYPE(CoinCounter, "CoinCounter") {
    type.Field("amount", &CoinCounter::amount)
        .Field("collectFrom", &CoinCounter::collectFrom)
        .Field("icon", &CoinCounter::icon)
        .Field("collectCount", &CoinCounter::collectCount);
}

namespace {
/// The flying coins start spread over a square of this many units around their source.
constexpr float SpreadUnits = 160.f;
} // namespace

void CoinCounter::OnEnable() {
    // Set without any effect, so coins gained while the counter was disabled simply appear in the
    // label.
    shown = tarvix::common::Settings::Coin();
    if (engine::Text* label = amount.get()) label->text = std::to_string(shown);
    EventDispatcher::Instance().AddListener(EventKey::OnCoinChanged, this, &CoinCounter::OnCoinChanged);
}

void CoinCounter::OnDisable() {
    EventDispatcher::Instance().RemoveListener(EventKey::OnCoinChanged, this, &CoinCounter::OnCoinChanged);
}

void CoinCounter::OnCoinChanged() {
    const int balance = tarvix::common::Settings::Coin();
    // Must be worked out before shown is overwritten. Spending coins only refreshes the label.
    const bool added = balance > shown;
    shown = balance;
    if (engine::Text* label = amount.get()) label->text = std::to_string(balance);
    Collector* collector = Collector::Instance();
    const engine::GameObject* source = collectFrom.get();
    if (!added || !collector || !source) return;
    const engine::Vector3 from = source->transform().position();
    const engine::Vector3 to = transform().position();
    for (int i = 0; i < collectCount; ++i) {
        // A fixed spread instead of random draws: the effect must not shift the game's random stream.
        const float t =
            collectCount > 1 ? static_cast<float>(i) / static_cast<float>(collectCount - 1) : 0.5f;
        // With 12 coins t runs from 0 to 1 in steps of 1/11, so dx goes from -80 to 80. A single
        // coin takes t = 0.5 and starts at dx = 0, which also avoids a division by zero.
        const float dx = (t - 0.5f) * SpreadUnits;
        // Cycles through -48, 0 and 48, so neighbouring coins start at different heights.
        const float dy = ((i % 3) - 1) * SpreadUnits * 0.3f;
        collector->Create(from + engine::Vector3(dx, dy, 0.f), to, icon);
    }
}

} // namespace floatfall
