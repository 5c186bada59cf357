// A test double of an animated object: stores every property it is driven
// with and records events and state changes as short text lines.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/target.h"

namespace lw::test {

class RecordingTarget : public AnimationTarget {
public:
    PropertySetter ResolveProperty(const std::string& path, const std::string& property) override {
        std::string key = path.empty() ? property : path + "." + property;
        ++resolveCount[key];
        if (missing.count(key)) return {};
        return [this, key](float v) { values[key] = v; };
    }
    void OnAnimationEvent(const std::string& method, const AnimationEventArg& arg) override {
        log.push_back(arg.text.empty() ? method : method + "(" + arg.text + ")");
        if (onEvent) onEvent(method);
    }
    void OnStateEnter(const std::string& state) override { log.push_back("enter " + state); }
    void OnStateExit(const std::string& state) override { log.push_back("exit " + state); }

    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

    std::map<std::string, float> values;
    std::map<std::string, int> resolveCount;
    std::set<std::string> missing;
    std::vector<std::string> log;
    std::function<void(const std::string&)> onEvent;
};

}  // namespace lw::test
