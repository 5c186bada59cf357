// Parses a controller object and checks that every name it uses is declared,
// so a misspelt state, trigger or parameter fails at load, not in play.
#include <cstdint>

#include "engine/anim/json_fields.h"

namespace lw::anim_detail {

namespace {

constexpr std::string_view kAnyState = "AnyState";

ParameterType ParseType(const std::string& text, const std::string& pointer) {
    if (text == "trigger") return ParameterType::Trigger;
    if (text == "bool") return ParameterType::Bool;
    if (text == "int") return ParameterType::Int;
    if (text == "float") return ParameterType::Float;
    Fail(pointer, "expected \"trigger\", \"bool\", \"int\" or \"float\"");
}

ParameterValue ParseValue(const nlohmann::json& value, ParameterType type, const std::string& pointer) {
    ParameterValue v;
    switch (type) {
        case ParameterType::Trigger: Fail(pointer, "a trigger has no value");
        case ParameterType::Bool:
            if (!value.is_boolean()) Fail(pointer, "expected true or false");
            v.flag = value.get<bool>();
            break;
        case ParameterType::Int:
            if (!value.is_number_integer()) Fail(pointer, "expected an integer");
            if (value.is_number_unsigned() ? value.get<std::uint64_t>() > INT32_MAX
                                           : value.get<std::int64_t>() < INT32_MIN ||
                                                 value.get<std::int64_t>() > INT32_MAX) {
                Fail(pointer, "integer out of range");
            }
            v.integer = value.get<int>();
            break;
        case ParameterType::Float: v.real = NumberAt(value, pointer); break;
    }
    return v;
}

ConditionOp ParseOp(const std::string& text, ParameterType type, const std::string& pointer) {
    ConditionOp op;
    if (text == "==") {
        op = ConditionOp::Equal;
    } else if (text == "!=") {
        op = ConditionOp::NotEqual;
    } else if (text == "<") {
        op = ConditionOp::Less;
    } else if (text == "<=") {
        op = ConditionOp::LessEqual;
    } else if (text == ">") {
        op = ConditionOp::Greater;
    } else if (text == ">=") {
        op = ConditionOp::GreaterEqual;
    } else {
        Fail(pointer, "expected one of == != < <= > >=");
    }
    if (type == ParameterType::Bool && op != ConditionOp::Equal && op != ConditionOp::NotEqual) {
        Fail(pointer, "a bool compares only with == or !=");
    }
    return op;
}

int StateIndex(const AnimatorController& c, const std::string& name, const std::string& pointer) {
    int i = c.FindState(name);
    if (i < 0) Fail(pointer, "no state named \"" + name + "\"");
    return i;
}

void ParseParameters(Fields& f, AnimatorController& c) {
    const nlohmann::json none = nlohmann::json::array();
    const nlohmann::json& list = f.Array("parameters", none);
    for (std::size_t i = 0; i < list.size(); ++i) {
        Fields p(list[i], f.At("parameters") + "/" + std::to_string(i));
        AnimatorParameter parameter;
        parameter.name = p.Text("name");
        if (parameter.name.empty()) Fail(p.At("name"), "empty parameter name");
        if (c.FindParameter(parameter.name) >= 0) Fail(p.At("name"), "parameter \"" + parameter.name + "\" twice");
        parameter.type = ParseType(p.Text("type"), p.At("type"));
        if (const nlohmann::json* d = p.Find("default")) parameter.defaultValue = ParseValue(*d, parameter.type, p.At("default"));
        p.RejectUnknown();
        c.parameters.push_back(std::move(parameter));
    }
}

void ParseStates(Fields& f, AnimatorController& c) {
    const nlohmann::json& list = f.Array("states");
    if (list.empty()) Fail(f.At("states"), "a controller needs at least one state");
    for (std::size_t i = 0; i < list.size(); ++i) {
        Fields s(list[i], f.At("states") + "/" + std::to_string(i));
        AnimatorState state;
        state.name = s.Text("name");
        if (state.name.empty() || state.name == kAnyState) Fail(s.At("name"), "state name empty or reserved");
        if (c.FindState(state.name) >= 0) Fail(s.At("name"), "state \"" + state.name + "\" twice");
        state.clip = s.Text("clip", "");
        state.speed = s.Number("speed", 1.0f);
        if (state.speed < 0.0f) Fail(s.At("speed"), "speed must not be negative");
        s.RejectUnknown();
        c.states.push_back(std::move(state));
    }
}

AnimatorCondition ParseCondition(const nlohmann::json& value, const std::string& pointer,
                                 const AnimatorController& c) {
    Fields f(value, pointer);
    AnimatorCondition condition;
    std::string name = f.Text("parameter");
    condition.parameter = c.FindParameter(name);
    if (condition.parameter < 0) Fail(f.At("parameter"), "no parameter named \"" + name + "\"");
    ParameterType type = c.parameters[static_cast<std::size_t>(condition.parameter)].type;
    if (type == ParameterType::Trigger) Fail(f.At("parameter"), "a trigger goes in the transition's \"trigger\"");
    condition.op = ParseOp(f.Text("op"), type, f.At("op"));
    const nlohmann::json* v = f.Find("value");
    if (!v) Fail(f.At("value"), "missing value");
    condition.value = ParseValue(*v, type, f.At("value"));
    f.RejectUnknown();
    return condition;
}

AnimatorTransition ParseTransition(const nlohmann::json& value, const std::string& pointer,
                                   const AnimatorController& c) {
    Fields f(value, pointer);
    AnimatorTransition t;
    std::string from = f.Text("from");
    t.from = from == kAnyState ? AnimatorTransition::kAnyState : StateIndex(c, from, f.At("from"));
    t.to = StateIndex(c, f.Text("to"), f.At("to"));
    if (const nlohmann::json* trigger = f.Find("trigger")) {
        std::string name = TextAt(*trigger, f.At("trigger"));
        t.trigger = c.FindParameter(name);
        if (t.trigger < 0 || c.parameters[static_cast<std::size_t>(t.trigger)].type != ParameterType::Trigger) {
            Fail(f.At("trigger"), "no trigger named \"" + name + "\"");
        }
    }
    const nlohmann::json none = nlohmann::json::array();
    const nlohmann::json& conditions = f.Array("conditions", none);
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        t.conditions.push_back(ParseCondition(conditions[i], f.At("conditions") + "/" + std::to_string(i), c));
    }
    if (const nlohmann::json* exit = f.Find("exitTime")) {
        t.exitTime = NumberAt(*exit, f.At("exitTime"));
        if (*t.exitTime < 0.0f) Fail(f.At("exitTime"), "exit time must not be negative");
    }
    // Without any of these the transition would fire on every frame.
    if (t.trigger < 0 && t.conditions.empty() && !t.exitTime) {
        Fail(pointer, "a transition needs a trigger, a condition or an exit time");
    }
    t.duration = f.Number("duration", 0.0f);
    if (t.duration < 0.0f) Fail(f.At("duration"), "duration must not be negative");
    t.canTransitionToSelf = f.Flag("canTransitionToSelf", false);
    f.RejectUnknown();
    return t;
}

}  // namespace

AnimatorController ParseController(const nlohmann::json& value, const std::string& pointer) {
    Fields f(value, pointer);
    AnimatorController c;
    c.name = f.Text("controller");
    if (c.name.empty()) Fail(f.At("controller"), "empty controller name");
    ParseParameters(f, c);
    ParseStates(f, c);
    c.defaultState = StateIndex(c, f.Text("defaultState"), f.At("defaultState"));
    const nlohmann::json none = nlohmann::json::array();
    const nlohmann::json& transitions = f.Array("transitions", none);
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        c.transitions.push_back(ParseTransition(transitions[i], f.At("transitions") + "/" + std::to_string(i), c));
    }
    f.RejectUnknown();
    return c;
}

}  // namespace lw::anim_detail
