// Animator controller definitions: parameters, states that play a clip, and
// the transitions between them, as loaded from data.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lw {

enum class ParameterType { Trigger, Bool, Int, Float };

struct ParameterValue {
    bool flag = false;  // triggers and bools
    int integer = 0;
    float real = 0.0f;
};

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Trigger;
    ParameterValue defaultValue;
};

enum class ConditionOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

struct AnimatorCondition {
    int parameter = 0;  // index into AnimatorController::parameters; never a trigger
    ConditionOp op = ConditionOp::Equal;
    ParameterValue value;
};

struct AnimatorState {
    std::string name;
    std::string clip;  // "" plays nothing; such a state lasts one second
    float speed = 1.0f;
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;
    int to = 0;
    int trigger = -1;  // parameter index, or -1 for none
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exitTime;  // normalized time of the source state
    float duration = 0.0f;          // blend seconds
    // Any-state transitions skip the current state unless this is set, so a
    // held condition does not restart the state every frame.
    bool canTransitionToSelf = false;
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    int defaultState = 0;
    std::vector<AnimatorTransition> transitions;  // evaluated in this order

    int FindState(std::string_view stateName) const;          // -1 when absent
    int FindParameter(std::string_view parameterName) const;  // -1 when absent
};

}  // namespace lw
