// Script execution. Every frame the script waits for advances the game by
// one fixed step (1/60 s unless the script sets another), so runs are
// reproducible.
#include "engine/driver/runner.h"

#include <charconv>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

namespace lw {
namespace {

// Carries out parsed commands one after another by calling the host, and stops at the first that
// fails. Dumps go to a file and widget names to the given stream, while fields are set and read
// through the host's registry. An expectation reads a field as JSON and lets CompareField choose a
// comparison by the value's type. The result separates a comparison that was false (1) from a
// command that could not be carried out (2).
template <class T>
bool Holds(const T& a, const std::string& op, const T& b) {
    if (op == "==") return a == b;
    if (op == "!=") return a != b;
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    // The script parser admits only six operators, so the one left here is >=.
    return a >= b;
}

std::string WriteDump(ScriptHost& host, const std::string& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot write " + file;
    out << host.Dump().dump(2) << "\n";
    return out ? "" : "cannot write " + file;
}

}  // namespace

// Writes *holds only when it returns an empty string. Values without a case of their own compare
// with compact JSON text, so a list of 1 and 2 must be written as [1,2], without a space.
std::string CompareField(const nlohmann::json& actual, const std::string& op, const std::string& expected, bool* holds) {
    if (actual.is_number()) {
        double want = 0;
        const char* end = expected.data() + expected.size();
        auto [ptr, ec] = std::from_chars(expected.data(), end, want);
        if (ec != std::errc() || ptr != end) return "the field is a number, " + expected + " is not";
        // Floats are compared as stored (32-bit), so "0.78" equals 0.78f.
        const double have = actual.get<double>();
        // Integer fields keep the wanted number as a double, so comparing a field of 1 with 1.5 is
        // false instead of being rounded into a match.
        const double wantAsStored = actual.is_number_float() ? double(float(want)) : want;
        *holds = Holds(have, op, wantAsStored);
        return "";
    }
    if (actual.is_boolean()) {
        // Stricter than the flag setter, which also takes 1 and 0.
        if (expected != "true" && expected != "false") return "the field is a flag: compare with true or false";
        if (op != "==" && op != "!=") return "flags compare only with == or !=";
        *holds = Holds(actual.get<bool>(), op, expected == "true");
        return "";
    }
    // Strings order character by character, not by numeric value: "10" < "9" holds.
    if (actual.is_string()) {
        *holds = Holds(actual.get<std::string>(), op, expected);
        return "";
    }
    // Lists, objects and null compare by their JSON text.
    *holds = Holds(actual.dump(), op, expected);
    return "";
}

ScriptResult RunScript(const Script& script, ScriptHost& host, std::ostream& out) {
    using K = ScriptCommand::Kind;
    // Prefixes the message with file and line, the same form the parser's errors have.
    auto fail = [&](int code, const ScriptCommand& c, const std::string& message) {
        return ScriptResult{code, script.file + ":" + std::to_string(c.line) + ": " + message};
    };
    for (const ScriptCommand& c : script.commands) {
        switch (c.kind) {
            case K::Wait:
                // The only case here that calls AdvanceFrame; "wait 0" runs no frame.
                for (int i = 0; i < c.frames; ++i) host.AdvanceFrame();
                break;
            case K::Tap: host.Tap(c.x, c.y); break;
            case K::Swipe: host.Swipe(c.direction); break;
            case K::DoubleTap: host.DoubleTap(); break;
            case K::Step: host.SetFrameStep(c.seconds); break;
            case K::Touch: host.Touch(c.direction, c.x, c.y, c.touchId); break;
            case K::Gesture: host.Gesture(c.direction); break;
            case K::Unfocus: host.Unfocus(); break;
            case K::Back: host.Back(); break;
            case K::Key: host.PressKey(c.name); break;
            case K::Click:
                if (auto err = host.Click(c.name); !err.empty()) return fail(2, c, err);
                break;
            case K::Slide:
                if (auto err = host.Slide(c.name, c.x); !err.empty()) return fail(2, c, err);
                break;
            case K::Widgets:
                for (const auto& name : host.ClickableWidgets()) out << name << "\n";
                break;
            case K::Set:
                if (auto err = host.Fields().Set(c.name, c.value); !err.empty()) return fail(2, c, err);
                break;
            case K::Expect: {
                const auto value = host.Fields().Get(c.name);
                // An unknown field gives code 2, so a misspelt name is not mistaken for a failed
                // expectation.
                if (!value) return fail(2, c, "unknown field: " + c.name);
                bool holds = false;
                if (auto err = CompareField(*value, c.op, c.value, &holds); !err.empty())
                    return fail(2, c, c.name + ": " + err);
                if (!holds)
                    return fail(1, c, "expect " + c.name + " " + c.op + " " + c.value + " failed: " + c.name +
                                          " is " + value->dump());
                break;
            }
            case K::Dump:
                if (auto err = WriteDump(host, c.name); !err.empty()) return fail(2, c, err);
                break;
            case K::Screenshot:
                if (auto err = host.Screenshot(c.name); !err.empty()) return fail(2, c, err);
                break;
        }
    }
    // The default result has code 0 and no message, which is also what an empty script returns.
    return {};
}

}  // namespace lw
