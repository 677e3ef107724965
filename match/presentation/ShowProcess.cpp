/*
 * Feeds numbers from the event hub into an image's fill amount. Start subscribes Handle under the
 * key held in `eventDispatcher` and then looks up the image; OnDestroy unsubscribes with the same
 * key, so the key must not change in between.
 */
#include "match/presentation/ShowProcess.h"

#include "framework/events/EventDispatcher.h"
#include "framework/events/EventKeyNames.h"

#include "engine/core/Reflection.h"

#include <algorithm>
#include <any>
#include <optional>

namespace floatfall {

using tarvix::common::EventDispatcher;

ENGINE_REGISTER_TYPE(ShowProcess, "ShowProcess") {
    type.Field("eventDispatcher", &ShowProcess::eventDispatcher);
}

namespace {

// std::any_cast matches the exact stored type and converts nothing, so float, double and int each
// need their own test. Another type, such as a long, gives nullopt.
std::optional<float> Number(const tarvix::common::EventPayload& data) {
    if (const auto* f = std::any_cast<float>(&data)) return *f;
    if (const auto* d = std::any_cast<double>(&data)) return static_cast<float>(*d);
    if (const auto* i = std::any_cast<int>(&data)) return static_cast<float>(*i);
    return std::nullopt;
}

} // namespace

void ShowProcess::Start() {
    EventDispatcher::Instance().AddListener(eventDispatcher, this, &ShowProcess::Handle);
    process = engine::Ref<engine::Image>(GetComponent<engine::Image>());
}

void ShowProcess::OnDestroy() {
    EventDispatcher::Instance().RemoveListener(eventDispatcher, this, &ShowProcess::Handle);
}

void ShowProcess::Handle(const tarvix::common::EventPayload& data) {
    engine::Image* image = process.get();
    const std::optional<float> value = Number(data);
    // A value of 1.5 fills to 1 and -0.2 to 0.
    if (image && value) image->fillAmount = std::clamp(*value, 0.f, 1.f);
}

} // namespace floatfall
