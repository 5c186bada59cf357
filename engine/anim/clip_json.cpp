// Parses one clip object: name, length, loop, curves with keys, events.
#include <algorithm>

#include "engine/anim/json_fields.h"

namespace lw::anim_detail {

namespace {

Interpolation ParseInterpolation(const std::string& text, const std::string& pointer) {
    if (text == "linear") return Interpolation::Linear;
    if (text == "smooth") return Interpolation::Smooth;
    Fail(pointer, "expected \"linear\" or \"smooth\"");
}

Curve ParseCurve(const nlohmann::json& value, const std::string& pointer, float length) {
    Fields f(value, pointer);
    Curve curve;
    curve.path = f.Text("path", "");
    curve.property = f.Text("property");
    if (curve.property.empty()) Fail(f.At("property"), "empty property");
    curve.interpolation = ParseInterpolation(f.Text("interpolation", "linear"), f.At("interpolation"));
    const nlohmann::json& keys = f.Array("keys");
    if (keys.empty()) Fail(f.At("keys"), "a curve needs at least one key");
    for (std::size_t i = 0; i < keys.size(); ++i) {
        std::string at = f.At("keys") + "/" + std::to_string(i);
        if (!keys[i].is_array() || keys[i].size() != 2) Fail(at, "expected [time, value]");
        Keyframe key{NumberAt(keys[i][0], at + "/0"), NumberAt(keys[i][1], at + "/1")};
        if (key.time < 0.0f || key.time > length) Fail(at + "/0", "key time outside the clip's length");
        if (!curve.keys.empty() && key.time <= curve.keys.back().time) {
            Fail(at + "/0", "key times must increase");
        }
        curve.keys.push_back(key);
    }
    f.RejectUnknown();
    return curve;
}

ClipEvent ParseEvent(const nlohmann::json& value, const std::string& pointer, float length) {
    Fields f(value, pointer);
    ClipEvent event;
    event.time = f.Number("time");
    if (event.time < 0.0f || event.time > length) Fail(f.At("time"), "event time outside the clip's length");
    event.method = f.Text("method");
    if (event.method.empty()) Fail(f.At("method"), "empty method name");
    event.arg.text = f.Text("string", "");
    event.arg.number = f.Number("float", 0.0f);
    f.RejectUnknown();
    return event;
}

}  // namespace

AnimationClip ParseClip(const nlohmann::json& value, const std::string& pointer) {
    Fields f(value, pointer);
    AnimationClip clip;
    clip.name = f.Text("name");
    if (clip.name.empty()) Fail(f.At("name"), "empty clip name");
    clip.length = f.Number("length");
    if (!(clip.length > 0.0f)) Fail(f.At("length"), "length must be greater than 0");
    clip.loop = f.Flag("loop", false);
    const nlohmann::json none = nlohmann::json::array();
    const nlohmann::json& curves = f.Array("curves", none);
    for (std::size_t i = 0; i < curves.size(); ++i) {
        std::string at = f.At("curves") + "/" + std::to_string(i);
        Curve curve = ParseCurve(curves[i], at, clip.length);
        // Two curves on one property would count twice in a blend.
        for (const Curve& other : clip.curves) {
            if (other.path == curve.path && other.property == curve.property) {
                Fail(at, "a second curve for path \"" + curve.path + "\" property \"" + curve.property + "\"");
            }
        }
        clip.curves.push_back(std::move(curve));
    }
    const nlohmann::json& events = f.Array("events", none);
    for (std::size_t i = 0; i < events.size(); ++i) {
        clip.events.push_back(ParseEvent(events[i], f.At("events") + "/" + std::to_string(i), clip.length));
    }
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    f.RejectUnknown();
    return clip;
}

}  // namespace lw::anim_detail
