/*
 * Reads, writes and clones the designer's calls of an event. PersistentCallsCodec reaches the list
 * inside an untyped field through its function pointers, then uses the same read and write
 * functions that FieldTraits calls directly.
 */
#include "engine/ui/UiEvent.h"

#include "engine/core/FieldJson.h"

namespace engine::detail {

// A value that is not a list leaves `calls` as it was; otherwise the list is replaced, and a
// faulty entry is left out while the others still load. Each Push needs its Pop on every way out,
// or later errors would name the wrong place.
void ReadPersistentCalls(const nlohmann::json& v, std::vector<PersistentCall>& calls, FieldReader& r) {
    if (!v.is_array()) {
        r.Error("expected a list of calls [{\"target\": ..., \"method\": ...}], found " + Describe(v));
        return;
    }
    calls.clear();
    for (std::size_t i = 0; i < v.size(); ++i) {
        r.Push(IndexSegment(i));
        const nlohmann::json& item = v[i];
        if (!item.is_object() || !item.contains("target") || !item.contains("method") ||
            !item["method"].is_string()) {
            r.Error("expected {\"target\": <reference>, \"method\": \"Name\"}, found " + Describe(item));
            r.Pop();
            continue;
        }
        PersistentCall call;
        call.method = item["method"].get<std::string>();
        r.Push("target");
        Object* target = r.ResolveReference(item["target"]);
        r.Pop();
        if (target) {
            // Checked against the target's actual class, so a misspelt action is reported on
            // loading and never stored.
            if (!ActionRegistry::Has(typeid(*target), call.method)) {
                r.Push("method");
                std::string problem = "\"";
                problem.append(target->name()).append("\" has no action \"").append(call.method).append("\"");
                r.Error(problem);
                r.Pop();
            } else {
                call.target = target;
                calls.push_back(std::move(call));
            }
        }
        r.Pop();
    }
}

nlohmann::json WritePersistentCalls(const std::vector<PersistentCall>& calls, FieldWriter& w) {
    nlohmann::json out = nlohmann::json::array();
    for (const PersistentCall& call : calls)
        out.push_back({{"target", w.WriteReference(call.target.get())}, {"method", call.method}});
    return out;
}

// A target that was cloned too is replaced by its clone; one outside the map, or null, is kept as
// it is. `s` and `d` must be different lists, since `d` is emptied first.
void CopyPersistentCalls(const std::vector<PersistentCall>& s, std::vector<PersistentCall>& d,
                         const CloneMap& map) {
    d.clear();
    for (const PersistentCall& call : s) {
        Object* target = call.target.get();
        auto it = map.find(target);
        d.push_back({it == map.end() ? Ref<Object>(target) : Ref<Object>(it->second), call.method});
    }
}

void PersistentCallsCodec::Read(const nlohmann::json& v, void* field, FieldReader& r) const {
    ReadPersistentCalls(v, *calls_(field), r);
}

void PersistentCallsCodec::Write(const void* field, FieldWriter& w, nlohmann::json& out) const {
    out = WritePersistentCalls(*constCalls_(field), w);
}

} // namespace engine::detail
