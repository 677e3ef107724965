/*
 * Plays a state machine over procedural poses and applies the result to a rig of named body parts.
 * The public settings are only descriptions: Build turns them, on first use, into parameter slots,
 * selector indices and transitions that refer to states and slots by index. Setters write into
 * those slots, and each LateUpdate passes the frame time to Advance, which moves the clocks, fires
 * at most one transition and applies the current pose, blended with the previous state's while a
 * blend lasts. Replace the settings through SetController once anything has been built, because
 * only that forces a new Build.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/ProceduralPoses.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The article is part of the text because Find places it straight after "is" and "not" in its
// warning.
const char* TypeName(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Float:
        return "a float";
    case AnimatorParameterType::Int:
        return "an int";
    case AnimatorParameterType::Bool:
        return "a bool";
    case AnimatorParameterType::Trigger:
        return "a trigger";
    }
    return "?";
}

// Flags share the float storage of the other parameters and are held as exactly 0 or 1.
bool IsFlag(AnimatorParameterType type) {
    return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
}

} // namespace

// Starts out with the character controller. Nothing is checked here; mistakes in the settings are
// logged when Build first runs.
Animator::Animator() {
    AnimatorControllerDesc c = AnimatorControllerDesc::Character();
    parameters = std::move(c.parameters);
    states = std::move(c.states);
    transitions = std::move(c.transitions);
    defaultState = std::move(c.defaultState);
}

// Parameter values set so far are lost, as the next Build refills the slots from the defaults.
// Clearing the warned names lets a name that was wrong under the old controller be reported again
// under the new one.
void Animator::SetController(const AnimatorControllerDesc& controller) {
    parameters = controller.parameters;
    states = controller.states;
    transitions = controller.transitions;
    defaultState = controller.defaultState;
    built_ = false;
    warned_.clear();
    stateTime_ = previousTime_ = blendElapsed_ = blendSeconds_ = 0.f;
    // The old index referred to the replaced states, so it must not survive into a blend.
    previous_ = -1;
}

// Const because getters trigger it too. Faulty entries are logged and left out, and the rest of
// the controller still works.
void Animator::Build() const {
    if (built_) return;
    built_ = true;
    const std::string& owner = gameObject().name();
    slots_.clear();
    for (const AnimatorParameter& p : parameters) {
        // The first declaration of a name wins; later ones are dropped.
        const bool duplicate =
            std::any_of(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.name == p.name; });
        if (p.name.empty() || duplicate) {
            Log::Error("Animator on \"{}\": parameter \"{}\" is {}; ignored", owner, p.name,
                       duplicate ? "declared twice" : "unnamed");
            continue;
        }
        float value = p.defaultValue;
        // Makes GetInteger's cast exact: a default of 1.6 becomes 2, where the cast alone would
        // give 1.
        if (p.type == AnimatorParameterType::Int) value = std::round(value);
        if (IsFlag(p.type)) value = value != 0.f ? 1.f : 0.f;
        slots_.push_back({p.name, p.type, value});
    }

    auto slotIndex = [&](std::string_view name) -> int {
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].name == name) return static_cast<int>(i);
        return -1;
    };
    auto stateIndex = [&](std::string_view name) -> int {
        for (std::size_t i = 0; i < states.size(); ++i)
            if (states[i].name == name) return static_cast<int>(i);
        return -1;
    };

    // -1 means no selector, and PoseOf then passes 0. A state with an unknown selector also keeps
    // -1 and stays playable.
    selectors_.assign(states.size(), -1);
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].selector.empty()) continue;
        selectors_[i] = slotIndex(states[i].selector);
        if (selectors_[i] < 0)
            Log::Error("Animator on \"{}\": state \"{}\" selects by unknown parameter \"{}\"", owner,
                       states[i].name, states[i].selector);
    }

    compiled_.clear();
    for (const AnimatorTransition& t : transitions) {
        // A source of -1 stands for any state, but stateIndex also returns -1 for an unknown name.
        // The check on the source below tells them apart, so a misspelt state cannot turn into a
        // transition from everywhere.
        Transition c{t.from == AnyState ? -1 : stateIndex(t.from),
                     stateIndex(t.to),
                     {},
                     t.hasExitTime,
                     t.exitTime,
                     std::max(0.f, t.blendSeconds),
                     t.canTransitionToSelf};
        // Each check overwrites the one before, so a transition with several faults is logged
        // once, with the last one found.
        std::string problem;
        if (t.from != AnyState && c.from < 0) problem = "unknown state \"" + t.from + "\"";
        if (c.to < 0) problem = "unknown state \"" + t.to + "\"";
        // Such a transition would hold on every frame.
        if (t.conditions.empty() && !t.hasExitTime) problem = "no condition and no exit time";
        for (const AnimatorCondition& condition : t.conditions) {
            const int slot = slotIndex(condition.parameter);
            if (slot < 0) problem = "unknown parameter \"" + condition.parameter + "\"";
            c.conditions.push_back({slot, condition.mode, condition.threshold});
        }
        if (!problem.empty()) {
            Log::Error("Animator on \"{}\": transition \"{}\" -> \"{}\" ignored: {}", owner, t.from, t.to,
                       problem);
            continue;
        }
        // Declaration order is kept, and it decides which transition wins when several hold.
        // Indices in here are known to be valid, so Holds and Fire use them unchecked.
        compiled_.push_back(std::move(c));
    }

    current_ = states.empty() ? -1 : 0;
    if (!defaultState.empty() && !states.empty()) {
        const int initial = stateIndex(defaultState);
        if (initial < 0)
            Log::Error("Animator on \"{}\": default state \"{}\" does not exist; starting in \"{}\"", owner,
                       defaultState, states.front().name);
        else
            current_ = initial;
    }
    if (states.empty()) Log::Warning("Animator on \"{}\": the controller has no states", owner);
}

// Warns once per name, whatever the problem, so a wrong call repeated each frame does not flood
// the log.
void Animator::Warn(std::string_view name, const std::string& problem) const {
    if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
    warned_.emplace_back(name);
    Log::Warning("Animator on \"{}\": {}", gameObject().name(), problem);
}

// Returns null after a warning when the name is unknown or the type does not fit, and callers then
// do nothing or return zero. The pointer is into slots_, so it must not be kept across a rebuild.
Animator::Slot* Animator::Find(std::string_view name, AnimatorParameterType type, const char* use) const {
    Build();
    for (Slot& slot : slots_) {
        if (slot.name != name) continue;
        // Bool calls also accept a trigger, but trigger calls do not accept a bool.
        const bool fits = slot.type == type || (type == AnimatorParameterType::Bool && IsFlag(slot.type));
        if (fits) return &slot;
        Warn(name, "parameter \"" + std::string(name) + "\" is " + TypeName(slot.type) + ", not " +
                       TypeName(type) + " (" + use + " ignored)");
        return nullptr;
    }
    Warn(name, "parameter \"" + std::string(name) + "\" does not exist (" + use + " ignored)");
    return nullptr;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Slot* s = Find(name, AnimatorParameterType::Float, "SetFloat")) s->number = value;
}

float Animator::GetFloat(std::string_view name) const {
    const Slot* s = Find(name, AnimatorParameterType::Float, "GetFloat");
    return s ? s->number : 0.f;
}

void Animator::SetInteger(std::string_view name, int value) {
    // A float holds whole numbers exactly only up to 16,777,216; larger values may be rounded.
    if (Slot* s = Find(name, AnimatorParameterType::Int, "SetInteger")) s->number = static_cast<float>(value);
}

int Animator::GetInteger(std::string_view name) const {
    const Slot* s = Find(name, AnimatorParameterType::Int, "GetInteger");
    return s ? static_cast<int>(s->number) : 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Slot* s = Find(name, AnimatorParameterType::Bool, "SetBool")) s->number = value ? 1.f : 0.f;
}

bool Animator::GetBool(std::string_view name) const {
    const Slot* s = Find(name, AnimatorParameterType::Bool, "GetBool");
    return s && s->number != 0.f;
}

void Animator::SetTrigger(std::string_view name) {
    if (Slot* s = Find(name, AnimatorParameterType::Trigger, "SetTrigger")) s->number = 1.f;
}

void Animator::ResetTrigger(std::string_view name) {
    if (Slot* s = Find(name, AnimatorParameterType::Trigger, "ResetTrigger")) s->number = 0.f;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const Slot* s = Find(name, AnimatorParameterType::Trigger, "IsTriggerSet");
    return s && s->number != 0.f;
}

// Gives no warning, so it can be used to probe for a parameter before setting it.
bool Animator::HasParameter(std::string_view name) const {
    Build();
    return std::any_of(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.name == name; });
}

const std::string& Animator::currentState() const {
    // Gives the returned reference something lasting to refer to when there are no states.
    static const std::string none;
    Build();
    return current_ < 0 ? none : states[static_cast<std::size_t>(current_)].name;
}

// Seconds since the state was entered, not wrapped at the end of a loop.
float Animator::currentStateTime() const {
    return stateTime_;
}

void Animator::Rebind() {
    rig_.Bind(transform(), {bodyName, headName, armLeftName, armRightName, legLeftName, legRightName});
}

void Animator::Start() {
    Build();
    Rebind();
}

void Animator::LateUpdate() {
    const float dt = unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    // A negative speed counts as 0. Time then stands still, but transitions are still tested and
    // the pose is still applied.
    Advance(dt * std::max(0.f, speed));
}

// Every condition must hold, as well as the exit time if there is one. The exit time counts in
// state lengths: 0.9 of a 2 second state is reached at 1.8 seconds, and 2.5 waits for two and a
// half loops.
bool Animator::Holds(const Transition& t) const {
    if (t.hasExitTime) {
        const AnimatorState& state = states[static_cast<std::size_t>(current_)];
        // Frame times summed in floats land a hair short of the exact end of a state.
        if (stateTime_ + 1e-5f < t.exitTime * state.length) return false;
    }
    for (const Condition& c : t.conditions) {
        const float v = slots_[static_cast<std::size_t>(c.parameter)].number;
        bool ok = false;
        switch (c.mode) {
        case AnimatorConditionMode::If:
            ok = v != 0.f;
            break;
        case AnimatorConditionMode::IfNot:
            ok = v == 0.f;
            break;
        case AnimatorConditionMode::Greater:
            ok = v > c.threshold;
            break;
        case AnimatorConditionMode::Less:
            ok = v < c.threshold;
            break;
        case AnimatorConditionMode::Equals:
            ok = v == c.threshold;
            break;
        case AnimatorConditionMode::NotEqual:
            ok = v != c.threshold;
            break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::Fire(const Transition& t) {
    for (const Condition& c : t.conditions) {
        Slot& slot = slots_[static_cast<std::size_t>(c.parameter)];
        // Uses up only triggers that this transition required to be set. Bools, and triggers
        // tested with IfNot, keep their value.
        if (slot.type == AnimatorParameterType::Trigger && c.mode == AnimatorConditionMode::If)
            slot.number = 0.f;
    }
    // The outgoing state and its clock must be saved before they are overwritten. Only one is
    // remembered, so a transition during a blend starts from the current state's own pose, not
    // from the mixture.
    previous_ = current_;
    previousTime_ = stateTime_;
    current_ = t.to;
    stateTime_ = 0.f;
    blendSeconds_ = t.blendSeconds;
    blendElapsed_ = 0.f;
}

void Animator::Advance(float seconds) {
    Build();
    if (current_ < 0) return;
    if (!rig_.bound()) Rebind();
    stateTime_ += seconds;
    // The outgoing state keeps moving while it fades out.
    previousTime_ += seconds;
    blendElapsed_ += seconds;

    // Transitions from any state come first, then the current state's own; the first that holds fires.
    const Transition* chosen = nullptr;
    for (int pass = 0; pass < 2 && !chosen; ++pass) {
        for (const Transition& t : compiled_) {
            const bool fromAny = t.from < 0;
            // The second pass also skips the any-state entries, since their -1 never equals a
            // valid current state.
            if (pass == 0 ? !fromAny : t.from != current_) continue;
            // Without this, an any-state transition whose condition stays true would restart its
            // own target on every frame.
            if (fromAny && t.to == current_ && !t.canTransitionToSelf) continue;
            if (Holds(t)) {
                chosen = &t;
                break;
            }
        }
    }
    if (chosen) Fire(*chosen);

    SkinPose pose = PoseOf(current_, stateTime_);
    // With a blend of 0.2 seconds, 0.05 elapsed gives a factor of 0.25. A zero blend fails the
    // comparison, so the division never sees zero.
    if (previous_ >= 0 && blendElapsed_ < blendSeconds_)
        pose = Blend(PoseOf(previous_, previousTime_), pose, blendElapsed_ / blendSeconds_);
    rig_.Apply(pose);
}

SkinPose Animator::PoseOf(int state, float seconds) const {
    const AnimatorState& s = states[static_cast<std::size_t>(state)];
    const float length = s.length > 0.f ? s.length : 1.f;
    // For a length of 1, 2.5 seconds gives 0.5 when looping and stays at 1 otherwise.
    const float progress = s.loop ? std::fmod(seconds, length) / length : std::min(seconds / length, 1.f);
    const int selector = selectors_[static_cast<std::size_t>(state)];
    // Read live, so a parameter change shows at once, in the outgoing state's pose too.
    const float value = selector < 0 ? 0.f : slots_[static_cast<std::size_t>(selector)].number;
    return ProceduralPose(s.pose, progress, value);
}

// Only settings are registered. Slots, compiled transitions and selectors are derived from them by
// Build.
ENGINE_REGISTER_TYPE(Animator, "Animator") {
    type.Field("parameters", &Animator::parameters)
        .Field("states", &Animator::states)
        .Field("transitions", &Animator::transitions)
        .Field("defaultState", &Animator::defaultState)
        .Field("speed", &Animator::speed)
        .Field("unscaledTime", &Animator::unscaledTime)
        .Field("bodyName", &Animator::bodyName)
        .Field("headName", &Animator::headName)
        .Field("armLeftName", &Animator::armLeftName)
        .Field("armRightName", &Animator::armRightName)
        .Field("legLeftName", &Animator::legLeftName)
        .Field("legRightName", &Animator::legRightName);
}

} // namespace engine
