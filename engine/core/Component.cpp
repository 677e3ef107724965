/*
 * Forwards name, tag and transform to the owning game object, turns enabled switches into
 * lifecycle calls, and hands routines to the Scheduler with the behaviour as owner. The forwarding
 * accessors need gameObject_ to be set. Type slots are numbered here too, for the tables
 * ComponentCast looks up.
 */
#include "engine/core/Component.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"

#include <unordered_map>

namespace engine {

int detail::ComponentTypeSlot(const std::type_info& type) {
    // Keyed by the type_info object: a type whose type_info is repeated in several shared
    // libraries gets a slot per copy, which costs a table entry and nothing else.
    static std::unordered_map<const std::type_info*, int> slots;
    // size() is taken before the insertion, so slots run 0, 1, 2 without gaps; a type already
    // present keeps its number.
    return slots.try_emplace(&type, static_cast<int>(slots.size())).first->second;
}

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name();
}
void Component::SetName(std::string name) {
    gameObject_->SetName(std::move(name));
}
const std::string& Component::tag() const {
    return gameObject_->tag();
}
bool Component::CompareTag(std::string_view tag) const {
    return gameObject_->CompareTag(tag);
}

void Component::SetEnabledInternal(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the checks below, so a switch flipped while unattached or inactive is
    // remembered though no callback runs.
    enabled_ = enabled;
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroying_) return;
    if (enabled)
        Lifecycle::AwakeAndEnable(*this);
    else
        Lifecycle::Disable(*this);
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
    if (!gameObject().activeInHierarchy() || destroying()) {
        Log::Warning("Coroutine couldn't be started because the game object '{}' is inactive!", name());
        return {};
    }
    return Scheduler::Start(std::move(routine), this);
}

void Behaviour::StopCoroutine(Coroutine coroutine) {
    Scheduler::Stop(coroutine);
}

void Behaviour::StopAllCoroutines() {
    Scheduler::StopAllOwnedBy(*this);
}

} // namespace engine
