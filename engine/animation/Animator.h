#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/animation/SkinRig.h"
#include "engine/core/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Drives a skin from parameters: a small state machine (states, transitions, parameters, all
/// designer data, the characters' controller by default) and procedural poses of the skin's named
/// parts, relative to the rest pose they had at Start. Runs in LateUpdate, headless too, on game
/// time × `speed` (or real time with `unscaledTime`); switched off, it holds the last pose.
///
/// Parameter writes take effect at once; the state machine reads them in the next LateUpdate and
/// takes at most one transition per frame. A trigger stays set until a transition that tests it
/// fires. Writing or reading a parameter the controller lacks, or of another type, is ignored
/// with one warning per name.
class Animator : public Behaviour {
public:
    Animator();

    // Controller (read when first used; SetController replaces it at run time).
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;

    float speed = 1.f;
    bool unscaledTime = false;

    // Names of the posed parts of the skin.
    std::string bodyName = "Body";
    std::string headName = "Head";
    std::string armLeftName = "ArmL";
    std::string armRightName = "ArmR";
    std::string legLeftName = "LegL";
    std::string legRightName = "LegR";

    /// Replaces the controller and starts over in its default state with default parameters.
    void SetController(const AnimatorControllerDesc& controller);

    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetInt(std::string_view name, int value) { SetInteger(name, value); }
    int GetInt(std::string_view name) const { return GetInteger(name); }
    void SetBool(std::string_view name, bool value);
    /// A trigger reads as its pending flag.
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    /// Set and not yet consumed by a transition.
    bool IsTriggerSet(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    /// Name of the state playing now; empty when the controller has no states.
    const std::string& currentState() const;
    bool IsInState(std::string_view name) const { return currentState() == name; }
    /// Animation seconds spent in the current state.
    float currentStateTime() const;

    /// Finds the parts again and takes their current local poses as the rest pose (after the
    /// skin below the animator was replaced).
    void Rebind();
    /// A posed part, or null when the skin has none of that name.
    Transform* part(SkinPart p) const { return rig_.part(p); }

    void Start() override;
    void LateUpdate() override;

private:
    struct Slot {
        std::string name;
        AnimatorParameterType type;
        float number; // the value of floats and ints; 0 or 1 for bools and triggers
    };
    struct Condition {
        int parameter;
        AnimatorConditionMode mode;
        float threshold;
    };
    struct Transition {
        int from; // -1: any state
        int to;
        std::vector<Condition> conditions;
        bool hasExitTime;
        float exitTime;
        float blendSeconds;
        bool canTransitionToSelf;
    };

    /// Turns the controller fields into indices, reporting what does not fit; once, on first use.
    void Build() const;
    Slot* Find(std::string_view name, AnimatorParameterType type, const char* use) const;
    void Warn(std::string_view name, const std::string& problem) const;
    void Advance(float seconds);
    bool Holds(const Transition& t) const;
    void Fire(const Transition& t);
    SkinPose PoseOf(int state, float seconds) const;

    // Run-time state, made from the fields on first use (hence mutable for the const getters).
    mutable bool built_ = false;
    mutable std::vector<Slot> slots_;
    mutable std::vector<Transition> compiled_;
    mutable std::vector<int> selectors_; // per state: slot index of its selector, or -1
    mutable int current_ = -1;
    mutable std::vector<std::string> warned_;
    float stateTime_ = 0.f;
    int previous_ = -1;
    float previousTime_ = 0.f;
    float blendElapsed_ = 0.f;
    float blendSeconds_ = 0.f;
    SkinRig rig_;
};

} // namespace engine
