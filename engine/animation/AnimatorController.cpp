/*
 * Converts animator parameters, conditions, states and transitions between JSON and structs, and
 * builds the default character controller in code. Each Read hands ReadMembers a table that pairs
 * a JSON key with a reader for one field; once the members are read, it checks rules that concern
 * the object as a whole. Problems go to the FieldReader rather than to a return value. Write
 * produces the same keys that Read accepts, so a new field has to be added to both, or saved data
 * would be rejected as holding an unknown key.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/core/FieldJson.h"

#include <functional>
#include <initializer_list>
#include <utility>

namespace engine {

using nlohmann::json;

namespace {

using MemberReader = std::function<void(const json&)>;

/// Reads an object member by member; an unknown key is an error that names the known ones.
void ReadMembers(const json& v, FieldReader& r, const std::string& kind,
                 std::initializer_list<std::pair<const char*, MemberReader>> members) {
    // Callers test is_object() again after this returns, so that a value of the wrong kind gives
    // this one error and not a second one about a missing name.
    if (!v.is_object()) {
        r.Error("expected an " + kind + " object, found " + std::string(v.type_name()));
        return;
    }
    // The loop runs over the keys present in the JSON, not over the table, so a member left out
    // keeps the value its field already had.
    for (const auto& [key, value] : v.items()) {
        // Push and Pop bracket one key, so an error raised by the member's reader falls within
        // that key. Both branches below must reach the Pop.
        r.Push(key);
        const MemberReader* reader = nullptr;
        std::string known;
        for (const auto& [name, read] : members) {
            if (key == name) reader = &read;
            known += (known.empty() ? "" : ", ") + std::string(name);
        }
        // The pointer refers to an element of the initializer list, which lives until the call of
        // ReadMembers ends.
        if (reader)
            (*reader)(value);
        else
            r.Error("unknown field \"" + key + "\" of an " + kind + " (expected one of " + known + ")");
        r.Pop();
    }
}

// The returned reader holds references to the field and the FieldReader, so it must not outlive
// either. The Read methods build it inside the call that uses it up.
template <class T> MemberReader Into(T& field, FieldReader& r) {
    return [&field, &r](const json& value) { FieldTraits<T>::Read(value, field, r); };
}

// Catches both a key that is absent, when the field started empty, and one given as "". It runs
// after the member loop, so the error belongs to the whole object.
void RequireName(const std::string& name, const char* key, const std::string& kind, FieldReader& r) {
    if (name.empty()) r.Error("an " + kind + " needs a non-empty \"" + key + "\"");
}

// With only a name given, this tests the parameter as a flag, which is how the triggers below are
// used; the threshold then plays no part.
AnimatorCondition When(std::string parameter, AnimatorConditionMode mode = AnimatorConditionMode::If,
                       float threshold = 0.f) {
    return {std::move(parameter), mode, threshold};
}

// With atEnd, exitTime keeps its default of 1, so the state must play its full length: 0.8 s for
// Jump, 0.45 s for Hit. canTransitionToSelf keeps its default of false.
AnimatorTransition Go(std::string from, std::string to, std::vector<AnimatorCondition> conditions,
                      bool atEnd = false, float blendSeconds = 0.1f) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.conditions = std::move(conditions);
    t.hasExitTime = atEnd;
    t.blendSeconds = blendSeconds;
    return t;
}

} // namespace

AnimatorControllerDesc AnimatorControllerDesc::Character() {
    using T = AnimatorParameterType;
    using M = AnimatorConditionMode;
    AnimatorControllerDesc c;
    // Names here must match those used by the selectors and conditions below exactly, since they
    // are linked only by text.
    c.parameters = {{"animation", T::Int, 0.f}, {"Idle", T::Float, 0.f},         {"Jump", T::Trigger, 0.f},
                    {"Hit", T::Trigger, 0.f},   {"WinTrigger", T::Trigger, 0.f}, {"Win", T::Float, 0.f}};
    // Idle comes first: it is where the machine starts. Lengths: a stride of two steps; a jump about as long
    // as the flight of a character's jump.
    c.states = {{"Idle", AnimatorPose::Idle, 2.f, true, "Idle"},
                {"Walk", AnimatorPose::Walk, 0.5f, true, ""},
                {"Jump", AnimatorPose::Jump, 0.8f, false, ""},
                {"Hit", AnimatorPose::Hit, 0.45f, false, ""},
                {"Dance", AnimatorPose::Dance, 1.f, true, "Win"}};
    // Only the value 1 counts as walking: 0 or 2 alike let Walk return to Idle through the
    // NotEqual test.
    const AnimatorCondition walking = When("animation", M::Equals, 1.f);
    // Dance can be entered from every state but does not restart itself. Hit has an explicit
    // transition to itself, so a new hit restarts the flinch. Jump starts only from Idle or Walk,
    // so a Jump trigger set in the air stays pending until one of them is reached, unless it is
    // reset. At the end of Jump and Hit, the walking exit is listed ahead of the unconditional one
    // because both hold while "animation" is 1.
    c.transitions = {
        Go(std::string(AnyState), "Dance", {When("WinTrigger")}, false, 0.15f),
        Go("Idle", "Hit", {When("Hit")}, false, 0.05f),
        Go("Walk", "Hit", {When("Hit")}, false, 0.05f),
        Go("Jump", "Hit", {When("Hit")}, false, 0.05f),
        Go("Hit", "Hit", {When("Hit")}, false, 0.05f),
        Go("Idle", "Jump", {When("Jump")}, false, 0.05f),
        Go("Walk", "Jump", {When("Jump")}, false, 0.05f),
        Go("Idle", "Walk", {walking}),
        Go("Walk", "Idle", {When("animation", M::NotEqual, 1.f)}),
        Go("Jump", "Walk", {walking}, true),
        Go("Jump", "Idle", {}, true),
        Go("Hit", "Walk", {walking}, true),
        Go("Hit", "Idle", {}, true),
    };
    return c;
}

void FieldTraits<AnimatorParameter>::Read(const json& v, AnimatorParameter& d, FieldReader& r) {
    const std::string kind = KindName();
    ReadMembers(v, r, kind,
                {{"name", Into(d.name, r)}, {"type", Into(d.type, r)}, {"default", Into(d.defaultValue, r)}});
    if (v.is_object()) RequireName(d.name, "name", kind, r);
}

// The nested braces form a JSON object because each inner pair starts with a string. The type goes
// through the enum's own traits, as Read does.
json FieldTraits<AnimatorParameter>::Write(const AnimatorParameter& s, FieldWriter& w) {
    return {{"name", s.name},
            {"type", FieldTraits<AnimatorParameterType>::Write(s.type, w)},
            {"default", s.defaultValue}};
}

const FieldCodec& FieldTraits<AnimatorParameter>::Codec() {
    return detail::CodecOf<AnimatorParameter>();
}

void FieldTraits<AnimatorCondition>::Read(const json& v, AnimatorCondition& d, FieldReader& r) {
    const std::string kind = KindName();
    ReadMembers(v, r, kind,
                {{"parameter", Into(d.parameter, r)},
                 {"mode", Into(d.mode, r)},
                 {"threshold", Into(d.threshold, r)}});
    if (v.is_object()) RequireName(d.parameter, "parameter", kind, r);
}

json FieldTraits<AnimatorCondition>::Write(const AnimatorCondition& s, FieldWriter& w) {
    return {{"parameter", s.parameter},
            {"mode", FieldTraits<AnimatorConditionMode>::Write(s.mode, w)},
            {"threshold", s.threshold}};
}

const FieldCodec& FieldTraits<AnimatorCondition>::Codec() {
    return detail::CodecOf<AnimatorCondition>();
}

// Adds a range check to the name check: a length of 0 or -1 is an error, while a missing one keeps
// the field's earlier value, 1 in a fresh state.
void FieldTraits<AnimatorState>::Read(const json& v, AnimatorState& d, FieldReader& r) {
    const std::string kind = KindName();
    ReadMembers(v, r, kind,
                {{"name", Into(d.name, r)},
                 {"pose", Into(d.pose, r)},
                 {"length", Into(d.length, r)},
                 {"loop", Into(d.loop, r)},
                 {"selector", Into(d.selector, r)}});
    if (!v.is_object()) return;
    RequireName(d.name, "name", kind, r);
    if (d.length <= 0.f) r.Error("the \"length\" of an animator state must be above 0 seconds");
}

json FieldTraits<AnimatorState>::Write(const AnimatorState& s, FieldWriter& w) {
    return {{"name", s.name},
            {"pose", FieldTraits<AnimatorPose>::Write(s.pose, w)},
            {"length", s.length},
            {"loop", s.loop},
            {"selector", s.selector}};
}

const FieldCodec& FieldTraits<AnimatorState>::Codec() {
    return detail::CodecOf<AnimatorState>();
}

// The names in "from" and "to" only have to be non-empty here; they are not compared with the
// states, which this object cannot see.
void FieldTraits<AnimatorTransition>::Read(const json& v, AnimatorTransition& d, FieldReader& r) {
    const std::string kind = KindName();
    ReadMembers(v, r, kind,
                {{"from", Into(d.from, r)},
                 {"to", Into(d.to, r)},
                 {"conditions", Into(d.conditions, r)},
                 {"hasExitTime", Into(d.hasExitTime, r)},
                 {"exitTime", Into(d.exitTime, r)},
                 {"blendSeconds", Into(d.blendSeconds, r)},
                 {"canTransitionToSelf", Into(d.canTransitionToSelf, r)}});
    if (!v.is_object()) return;
    RequireName(d.from, "from", kind, r);
    RequireName(d.to, "to", kind, r);
    // An empty condition list holds trivially, so only an exit time can delay such a transition.
    // Jump to Idle in the character controller is a valid example.
    if (d.conditions.empty() && !d.hasExitTime)
        r.Error("an animator transition needs a condition or an exit time, or it fires every frame");
}

json FieldTraits<AnimatorTransition>::Write(const AnimatorTransition& s, FieldWriter& w) {
    return {{"from", s.from},
            {"to", s.to},
            {"conditions", FieldTraits<std::vector<AnimatorCondition>>::Write(s.conditions, w)},
            {"hasExitTime", s.hasExitTime},
            {"exitTime", s.exitTime},
            {"blendSeconds", s.blendSeconds},
            {"canTransitionToSelf", s.canTransitionToSelf}};
}

const FieldCodec& FieldTraits<AnimatorTransition>::Codec() {
    return detail::CodecOf<AnimatorTransition>();
}

} // namespace engine
