// Scripts of the headless driver: parsed whole before the run, so a bad line
// is reported as file:line before anything happens.
#pragma once

#include <string>
#include <vector>

namespace lw {

struct ScriptCommand {
    enum class Kind { Wait, Tap, Swipe, DoubleTap, Back, Key, Click, Widgets, Set, Expect, Dump, Screenshot };
    Kind kind = Kind::Wait;
    int line = 0;
    int frames = 0;          // wait
    float x = 0, y = 0;      // tap
    std::string direction;   // swipe: left, right, up, down
    std::string name;        // click: widget; key: enter, space, escape; set, expect: field; dump, screenshot: file
    std::string op;          // expect: == != < <= > >=
    std::string value;       // set, expect
};

struct Script {
    std::string file;
    std::vector<ScriptCommand> commands;
};

// Throws std::runtime_error("file:line: message") on the first bad line.
Script ParseScript(const std::string& text, const std::string& file);
Script LoadScript(const std::string& path);

}  // namespace lw
