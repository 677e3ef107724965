// The event hub's panel of the F1 overlay: every key with its live listeners.
#include "framework/events/EventDispatcher.h"
#include "framework/singleton/TypeName.h"

#include "engine/core/DebugPanels.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace tarvix::common {

namespace {

// Prints the three event registries on the debug overlay. DrawEventHub hands each registry to
// ListKeys with a function that turns its key type into text; ListKeys gathers keys and listener
// counts into rows, sorts them and prints them.
template <class Registry, class Name>
void ListKeys(engine::DebugCanvas& canvas, const char* title, Registry& registry, Name name) {
    std::vector<std::pair<std::string, int>> rows;
    for (const auto& entry : registry.observerDictionary)
        if (registry.HasKey(entry.first))
            rows.emplace_back(name(entry.first), registry.ListenerCount(entry.first));
    // The map has no fixed order; rows sort as text, so "10" comes before "2".
    std::sort(rows.begin(), rows.end());
    canvas.Text(fmt::format("{} keys: {}", title, rows.size()));
    for (const auto& [key, listeners] : rows)
        canvas.Text(fmt::format("  {}: {} listener{}", key, listeners, listeners == 1 ? "" : "s"));
}

void DrawEventHub(engine::DebugCanvas& canvas) {
    ListKeys(canvas, "event and integer", IntEventObserver::Instance(), [](std::int32_t key) {
        const char* name = ToString(static_cast<EventKey>(key));
        // Compares the text, not the pointers; a key reported as "Unknown" prints as its bare
        // number.
        return std::string(name) == "Unknown" ? std::to_string(key) : fmt::format("{} ({})", name, key);
    });
    ListKeys(canvas, "string", StringEventObserver::Instance(),
             [](const std::string& key) { return '"' + key + '"'; });
    ListKeys(canvas, "typed", ParamsEventObserver::Instance(),
             [](const std::type_index& key) { return ClassName(key); });
}

[[maybe_unused]] const bool registered = engine::DebugPanels::Add("Event hub", &DrawEventHub);

} // namespace

} // namespace tarvix::common
