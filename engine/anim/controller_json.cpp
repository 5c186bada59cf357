// Parses a controller object and checks that every name it uses is declared,
// so a misspelt state, trigger or parameter fails at load, not in play.
#include <cstdint>

#include "engine/anim/json_fields.h"

namespace lw::anim_detail {

namespace {

// Turns a JSON controller object into an AnimatorController whose transitions and conditions refer
// to states and parameters by index. ParseController fills the controller in dependency order:
// parameters, then states, then the default state and the transitions, because each name is looked
// up in what has been stored so far. Each object's RejectUnknown comes after its fields have been
// asked for. Failures leave through Fail or FailAt, which do not return, so no half-built
// controller reaches the caller.
constexpr std::string_view kAnyState = "AnyState";

ParameterType ParseType(Fields& f) {
    const std::string text = f.Text("type");
    if (text == "trigger") return ParameterType::Trigger;
    if (text == "bool") return ParameterType::Bool;
    if (text == "int") return ParameterType::Int;
    if (text == "float") return ParameterType::Float;
    f.FailAt("type", "expected \"trigger\", \"bool\", \"int\" or \"float\"");
}

// Sets only the member that belongs to the type; the others keep their defaults. The caller must
// therefore know the parameter's type first.
ParameterValue ParseValue(const JsonReader& reader, ParameterType type) {
    const nlohmann::json& value = reader.Json();
    ParameterValue v;
    switch (type) {
        case ParameterType::Trigger: reader.Fail("a trigger has no value");
        case ParameterType::Bool: v.flag = reader.Flag(); break;
        case ParameterType::Int:
            // A number written as 5.0 is held as floating point and fails here, although its value
            // is whole.
            if (!value.is_number_integer()) reader.Fail("expected an integer");
            // The library holds non-negative integers as unsigned, so each kind is compared in its
            // own 64-bit type before narrowing. Read as signed, 18446744073709551615 would become
            // -1 and pass; as unsigned it exceeds 2147483647 and fails.
            if (value.is_number_unsigned() ? value.get<std::uint64_t>() > INT32_MAX
                                           : value.get<std::int64_t>() < INT32_MIN ||
                                                 value.get<std::int64_t>() > INT32_MAX) {
                reader.Fail("integer out of range");
            }
            v.integer = value.get<int>();
            break;
        case ParameterType::Float: v.real = reader.Number(); break;
    }
    return v;
}

ConditionOp ParseOp(Fields& f, ParameterType type) {
    const std::string text = f.Text("op");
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
        f.FailAt("op", "expected one of == != < <= > >=");
    }
    if (type == ParameterType::Bool && op != ConditionOp::Equal && op != ConditionOp::NotEqual) {
        f.FailAt("op", "a bool compares only with == or !=");
    }
    return op;
}

// Serves both "defaultState" and "to", and works only once the states are parsed.
int StateIndex(const AnimatorController& c, Fields& f, std::string_view key) {
    const std::string name = f.Text(key);
    int i = c.FindState(name);
    if (i < 0) f.FailAt(key, "no state named \"" + name + "\"");
    return i;
}

void ParseParameters(Fields& f, AnimatorController& c) {
    const auto list = f.OptionalArray("parameters");
    for (std::size_t i = 0; list && i < list->Size(); ++i) {
        Fields p(list->Item(i));
        AnimatorParameter parameter;
        parameter.name = p.Text("name");
        if (parameter.name.empty()) p.FailAt("name", "empty parameter name");
        // Only parameters already stored are searched, so the second of two equal names is the one
        // reported. Letting it in would leave it unreachable, since FindParameter stops at the
        // first.
        if (c.FindParameter(parameter.name) >= 0) p.FailAt("name", "parameter \"" + parameter.name + "\" twice");
        parameter.type = ParseType(p);
        // The type is read before this because it decides how the default is parsed; a trigger
        // with a default fails. Without one the value stays false or zero.
        if (const auto d = p.Find("default")) parameter.defaultValue = ParseValue(*d, parameter.type);
        p.RejectUnknown();
        c.parameters.push_back(std::move(parameter));
    }
}

void ParseStates(Fields& f, AnimatorController& c) {
    const JsonReader list = f.Array("states");
    if (list.Size() == 0) f.FailAt("states", "a controller needs at least one state");
    for (std::size_t i = 0; i < list.Size(); ++i) {
        Fields s(list.Item(i));
        AnimatorState state;
        state.name = s.Text("name");
        // A state called "AnyState" could not be the source of a transition, because
        // ParseTransition takes that word to mean every state.
        if (state.name.empty() || state.name == kAnyState) s.FailAt("name", "state name empty or reserved");
        if (c.FindState(state.name) >= 0) s.FailAt("name", "state \"" + state.name + "\" twice");
        state.clip = s.Text("clip", "");
        state.speed = s.Number("speed", 1.0f);
        if (state.speed < 0.0f) s.FailAt("speed", "speed must not be negative");
        s.RejectUnknown();
        c.states.push_back(std::move(state));
    }
}

AnimatorCondition ParseCondition(const JsonReader& value, const AnimatorController& c) {
    Fields f(value);
    AnimatorCondition condition;
    std::string name = f.Text("parameter");
    condition.parameter = c.FindParameter(name);
    if (condition.parameter < 0) f.FailAt("parameter", "no parameter named \"" + name + "\"");
    // The index is known to be valid here, and the type found through it governs both which
    // operators are allowed and how the value is read.
    ParameterType type = c.parameters[static_cast<std::size_t>(condition.parameter)].type;
    if (type == ParameterType::Trigger) f.FailAt("parameter", "a trigger goes in the transition's \"trigger\"");
    condition.op = ParseOp(f, type);
    const auto v = f.Find("value");
    if (!v) f.FailAt("value", "missing value");
    condition.value = ParseValue(*v, type);
    f.RejectUnknown();
    return condition;
}

AnimatorTransition ParseTransition(const JsonReader& value, const AnimatorController& c) {
    Fields f(value);
    AnimatorTransition t;
    if (const std::string from = f.Text("from"); from == kAnyState) {
        t.from = AnimatorTransition::kAnyState;
    } else {
        t.from = c.FindState(from);
        // FindState's "absent" and AnimatorTransition::kAnyState are both -1, so without this
        // check a misspelt source would quietly become an any-state transition.
        if (t.from < 0) f.FailAt("from", "no state named \"" + from + "\"");
    }
    t.to = StateIndex(c, f, "to");
    if (const auto trigger = f.Find("trigger")) {
        std::string name = trigger->Text();
        t.trigger = c.FindParameter(name);
        // The sign test must come first, as it keeps -1 from being used as an index. An unknown
        // name and a parameter of another type get the same message.
        if (t.trigger < 0 || c.parameters[static_cast<std::size_t>(t.trigger)].type != ParameterType::Trigger) {
            trigger->Fail("no trigger named \"" + name + "\"");
        }
    }
    if (const auto conditions = f.OptionalArray("conditions")) {
        for (std::size_t i = 0; i < conditions->Size(); ++i) t.conditions.push_back(ParseCondition(conditions->Item(i), c));
    }
    if (const auto exit = f.Find("exitTime")) {
        // The optional records presence, not value: an exit time of 0 is accepted and still counts
        // as a reason to fire in the check below.
        t.exitTime = exit->Number();
        if (*t.exitTime < 0.0f) exit->Fail("exit time must not be negative");
    }
    // Without any of these the transition would fire on every frame.
    if (t.trigger < 0 && t.conditions.empty() && !t.exitTime) {
        f.Fail("a transition needs a trigger, a condition or an exit time");
    }
    t.duration = f.Number("duration", 0.0f);
    if (t.duration < 0.0f) f.FailAt("duration", "duration must not be negative");
    t.canTransitionToSelf = f.Flag("canTransitionToSelf", false);
    f.RejectUnknown();
    return t;
}

}  // namespace

AnimatorController ParseController(const JsonReader& value) {
    Fields f(value);
    AnimatorController c;
    c.name = f.Text("controller");
    if (c.name.empty()) f.FailAt("controller", "empty controller name");
    ParseParameters(f, c);
    ParseStates(f, c);
    c.defaultState = StateIndex(c, f, "defaultState");
    if (const auto transitions = f.OptionalArray("transitions")) {
        // File order is kept, because transitions are evaluated in the order they are stored.
        for (std::size_t i = 0; i < transitions->Size(); ++i) c.transitions.push_back(ParseTransition(transitions->Item(i), c));
    }
    f.RejectUnknown();
    return c;
}

}  // namespace lw::anim_detail
