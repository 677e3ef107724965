#pragma once

#include "engine/core/TypeInfo.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

/// A named value that game code writes and transitions read.
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0.f; // ints round it, bools and triggers read it as non-zero
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

/// One test of a parameter. If / IfNot read it as a flag (non-zero); the others compare its number
/// with `threshold`. A trigger tested with If is consumed when its transition fires.
struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.f;
};

/// The procedural motion a state plays on the skin's parts.
enum class AnimatorPose { None, Idle, Walk, Jump, Hit, Dance };

struct AnimatorState {
    std::string name;
    AnimatorPose pose = AnimatorPose::None;
    float length = 1.f; // seconds of one cycle (loop) or of the whole motion (one-shot)
    bool loop = true;
    /// Parameter whose value in [0, 1] picks the variant of the pose (idle variant, dance); may be empty.
    std::string selector;
};

/// A move from one state (or from any, "Any") to another when every condition holds and, with
/// `hasExitTime`, once the state has played `exitTime` of its length.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.f;
    float blendSeconds = 0.1f;        // cross-fade of the two poses
    bool canTransitionToSelf = false; // only for "Any": restart the state it is already in
};

/// Source state of transitions checked from every state, before the current state's own.
inline constexpr std::string_view AnyState = "Any";

/// A whole state machine as data: what the animator's designer fields hold.
struct AnimatorControllerDesc {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState; // empty: the first state

    /// The characters' controller: "animation" (int, 1 walking), "Idle" (float, idle variant),
    /// "Jump", "Hit", "WinTrigger" (triggers) and "Win" (float, dance) drive the states Idle,
    /// Walk, Jump, Hit and Dance. Dance is final: nothing leads out of it.
    static AnimatorControllerDesc Character();
};

template <> struct FieldTraits<AnimatorParameter> {
    static std::string KindName() { return "animator parameter"; }
    static void Copy(const AnimatorParameter& s, AnimatorParameter& d, const CloneMap&) { d = s; }
    static void Read(const nlohmann::json& v, AnimatorParameter& d, FieldReader& r);
    static nlohmann::json Write(const AnimatorParameter& s, FieldWriter& w);
    static const FieldCodec& Codec();
};

template <> struct FieldTraits<AnimatorCondition> {
    static std::string KindName() { return "animator condition"; }
    static void Copy(const AnimatorCondition& s, AnimatorCondition& d, const CloneMap&) { d = s; }
    static void Read(const nlohmann::json& v, AnimatorCondition& d, FieldReader& r);
    static nlohmann::json Write(const AnimatorCondition& s, FieldWriter& w);
    static const FieldCodec& Codec();
};

template <> struct FieldTraits<AnimatorState> {
    static std::string KindName() { return "animator state"; }
    static void Copy(const AnimatorState& s, AnimatorState& d, const CloneMap&) { d = s; }
    static void Read(const nlohmann::json& v, AnimatorState& d, FieldReader& r);
    static nlohmann::json Write(const AnimatorState& s, FieldWriter& w);
    static const FieldCodec& Codec();
};

template <> struct FieldTraits<AnimatorTransition> {
    static std::string KindName() { return "animator transition"; }
    static void Copy(const AnimatorTransition& s, AnimatorTransition& d, const CloneMap&) { d = s; }
    static void Read(const nlohmann::json& v, AnimatorTransition& d, FieldReader& r);
    static nlohmann::json Write(const AnimatorTransition& s, FieldWriter& w);
    static const FieldCodec& Codec();
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::AnimatorParameterType, {engine::AnimatorParameterType::Float, "Float"},
                  {engine::AnimatorParameterType::Int, "Int"}, {engine::AnimatorParameterType::Bool, "Bool"},
                  {engine::AnimatorParameterType::Trigger, "Trigger"});
ENGINE_ENUM_NAMES(engine::AnimatorConditionMode, {engine::AnimatorConditionMode::If, "If"},
                  {engine::AnimatorConditionMode::IfNot, "IfNot"},
                  {engine::AnimatorConditionMode::Greater, "Greater"},
                  {engine::AnimatorConditionMode::Less, "Less"},
                  {engine::AnimatorConditionMode::Equals, "Equals"},
                  {engine::AnimatorConditionMode::NotEqual, "NotEqual"});
ENGINE_ENUM_NAMES(engine::AnimatorPose, {engine::AnimatorPose::None, "None"},
                  {engine::AnimatorPose::Idle, "Idle"}, {engine::AnimatorPose::Walk, "Walk"},
                  {engine::AnimatorPose::Jump, "Jump"}, {engine::AnimatorPose::Hit, "Hit"},
                  {engine::AnimatorPose::Dance, "Dance"});
