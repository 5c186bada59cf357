// Parses one clip object: name, length, loop, curves with keys, events.
#include <algorithm>

#include "engine/anim/json_fields.h"

namespace lw::anim_detail {

namespace {

Interpolation ParseInterpolation(Fields& f) {
    const std::string text = f.Text("interpolation", "linear");
    if (text == "linear") return Interpolation::Linear;
    if (text == "smooth") return Interpolation::Smooth;
    // No return follows, so this function depends on FailAt not returning.
    f.FailAt("interpolation", "expected \"linear\" or \"smooth\"");
}

Curve ParseCurve(const JsonReader& value, float length) {
    Fields f(value);
    Curve curve;
    curve.path = f.Text("path", "");
    curve.property = f.Text("property");
    if (curve.property.empty()) f.FailAt("property", "empty property");
    curve.interpolation = ParseInterpolation(f);
    const JsonReader keys = f.Array("keys");
    // Curve::Sample would give 0 for a curve without keys; refusing it here keeps such a curve
    // from driving its property to 0.
    if (keys.Size() == 0) f.FailAt("keys", "a curve needs at least one key");
    for (std::size_t i = 0; i < keys.Size(); ++i) {
        const JsonReader pair = keys.Item(i);
        if (!pair.Json().is_array() || pair.Size() != 2) pair.Fail("expected [time, value]");
        Keyframe key{pair.Item(0).Number(), pair.Item(1).Number()};
        // Both ends are allowed: in a clip of length 2, keys at 0 and 2 pass and one at 2.1 fails.
        if (key.time < 0.0f || key.time > length) pair.Item(0).Fail("key time outside the clip's length");
        // Equal times are refused too, because Curve::Sample and its tangents divide by the time
        // between neighbouring keys.
        if (!curve.keys.empty() && key.time <= curve.keys.back().time) pair.Item(0).Fail("key times must increase");
        curve.keys.push_back(key);
    }
    f.RejectUnknown();
    return curve;
}

// The time and a method name that isn't empty are needed; the string and the number fall back to
// "" and 0.
ClipEvent ParseEvent(const JsonReader& value, float length) {
    Fields f(value);
    ClipEvent event;
    event.time = f.Number("time");
    if (event.time < 0.0f || event.time > length) f.FailAt("time", "event time outside the clip's length");
    event.method = f.Text("method");
    if (event.method.empty()) f.FailAt("method", "empty method name");
    event.arg.text = f.Text("string", "");
    event.arg.number = f.Number("float", 0.0f);
    f.RejectUnknown();
    return event;
}

}  // namespace

// The length is read and checked before the curves and events, because their times are checked
// against it.
AnimationClip ParseClip(const JsonReader& value) {
    Fields f(value);
    AnimationClip clip;
    clip.name = f.Text("name");
    if (clip.name.empty()) f.FailAt("name", "empty clip name");
    clip.length = f.Number("length");
    // Written as a negation so that NaN fails as well. The animator and the clip player divide by
    // this length to get normalized time.
    if (!(clip.length > 0.0f)) f.FailAt("length", "length must be greater than 0");
    clip.loop = f.Flag("loop", false);
    if (const auto curves = f.OptionalArray("curves")) {
        for (std::size_t i = 0; i < curves->Size(); ++i) {
            Curve curve = ParseCurve(curves->Item(i), clip.length);
            // Two curves on one property would count twice in a blend.
            for (const Curve& other : clip.curves) {
                if (other.path == curve.path && other.property == curve.property) {
                    curves->Item(i).Fail("a second curve for path \"" + curve.path + "\" property \"" + curve.property +
                                         "\"");
                }
            }
            clip.curves.push_back(std::move(curve));
        }
    }
    if (const auto events = f.OptionalArray("events")) {
        for (std::size_t i = 0; i < events->Size(); ++i) clip.events.push_back(ParseEvent(events->Item(i), clip.length));
    }
    // Events may be listed in any order, unlike keys. The stable sort keeps the listed order for
    // equal times: 0.5, 0.2, 0.5 becomes 0.2, then the first 0.5, then the second.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    f.RejectUnknown();
    return clip;
}

}  // namespace lw::anim_detail
