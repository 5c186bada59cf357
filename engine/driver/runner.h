// Runs a parsed script against the game through ScriptHost, the few things
// a script can do to a running game.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/driver/field_registry.h"
#include "engine/driver/script.h"

namespace lw {

class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual void AdvanceFrame() = 0;
    // The time step of the frames AdvanceFrame runs from now on.
    virtual void SetFrameStep(double seconds) = 0;
    // Positions in the 480x800 reference space, origin bottom-left.
    virtual void Tap(float x, float y) = 0;
    virtual void Swipe(const std::string& direction) = 0;
    virtual void DoubleTap() = 0;
    // One touch event ("down", "move" or "up") of finger `id`, for the next frame.
    virtual void Touch(const std::string& phase, float x, float y, int id) = 0;
    // A keyboard or gamepad gesture for the next frame: a swipe direction or "doubletap".
    virtual void Gesture(const std::string& name) = 0;
    // The window loses focus, as when the player switches away.
    virtual void Unfocus() = 0;
    virtual void Back() = 0;
    // A key press and release, as the keyboard sends them: "enter", "space", "escape".
    virtual void PressKey(const std::string& key) = 0;
    // Empty on success, else why the click could not happen.
    virtual std::string Click(const std::string& widget) = 0;
    virtual std::vector<std::string> ClickableWidgets() = 0;
    // Moves the active slider `widget` to `value`, as a drag that ends there
    // would; empty on success, else why not.
    virtual std::string Slide(const std::string& widget, float value) = 0;
    virtual std::string Screenshot(const std::string& file) = 0;
    virtual nlohmann::ordered_json Dump() = 0;
    virtual FieldRegistry& Fields() = 0;
};

struct ScriptResult {
    int exitCode = 0;  // 0 done, 1 an expectation failed, 2 a command could not run
    std::string message;
};

ScriptResult RunScript(const Script& script, ScriptHost& host, std::ostream& out);

// expect's comparison of a field's JSON value with the script's text.
// Returns an error when they cannot be compared.
std::string CompareField(const nlohmann::json& actual, const std::string& op, const std::string& expected, bool* holds);

}  // namespace lw
