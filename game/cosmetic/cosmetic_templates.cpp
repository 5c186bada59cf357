// Template factories of the decoration behaviours.
#include "game/cosmetic/cosmetic_templates.h"

#include "engine/core/prefab.h"
#include "game/cosmetic/call_ani_random.h"
#include "game/cosmetic/change_light_fence.h"
#include "game/cosmetic/rotations.h"
#include "game/cosmetic/self_removal.h"

namespace lw {
namespace {

// [min, max] seconds; both finite, min not above max.
Vec2 Range(JsonReader& params, std::string_view key, Vec2 fallback) {
    // A missing field gives the fallback; a present one must be valid. [5, 10] and [3, 3] pass,
    // [10, 5] fails.
    auto field = params.Take(key);
    if (!field) return fallback;
    field->ExpectArray();
    // Checked before the two items are read.
    if (field->Size() != 2) field->Fail("expected [min, max]");
    const Vec2 range(field->Item(0).Number(), field->Item(1).Number());
    if (range.x > range.y) field->Fail("min is above max");
    return range;
}

Material Light(JsonReader& params, std::string_view key) {
    Material m;
    // A missing colour reads as white, and alpha is fixed at 1.
    m.baseColour = Vec4(params.Vector3(key, Vec3(1.0f)), 1.0f);
    m.unlit = true;  // a lamp shows its own colour
    return m;
}

void Register(const char* type, BehaviourFactory factory) {
    // A type name already taken keeps its first factory, so RegisterCosmeticTemplateTypes can run
    // more than once.
    if (!HasBehaviourType(type)) RegisterBehaviourType(type, std::move(factory));
}

}  // namespace

// Each factory adds its behaviour to the object and fills it from the JSON parameters. The number
// and text defaults written here repeat the initial values in the classes, so change both
// together.
void RegisterCosmeticTemplateTypes() {
    Register("RotateSkyBox", [](GameObject& o, JsonReader& p) {
        o.AddBehaviour<RotateSkyBox>().speed = p.Number("speed", 1.0f);
    });
    Register("RotateQuads", [](GameObject& o, JsonReader& p) {
        o.AddBehaviour<RotateQuads>().speedRotate = p.Number("speedRotate", 100.0f);
    });
    Register("RotateParticleSpeed", [](GameObject& o, JsonReader& p) {
        o.AddBehaviour<RotateParticleSpeed>().numChange = p.Number("numChange", 15.0f);
    });
    Register("ChangeLightFence", [](GameObject& o, JsonReader& p) {
        auto& light = o.AddBehaviour<ChangeLightFence>();
        light.lightRed = Light(p, "lightRed");
        light.lightGreen = Light(p, "lightGreen");
        // Asked first because Light would return white for a missing key, and the fence would then
        // show white as its one-time yellow. Left empty, the cycle is just green and red.
        if (p.Has("lightYellow")) light.lightYellow = Light(p, "lightYellow");
        // Passes the behaviour's own range as the fallback, 5 to 10 s.
        light.timeChange = Range(p, "timeChange", light.timeChange);
    });
    Register("DestroyParticle", [](GameObject& o, JsonReader& p) {
        auto& effect = o.AddBehaviour<DestroyParticle>();
        effect.sound = p.Text("sound", "");
        // Optional: without it the list stays empty and DestroyParticle plays "sound"; with
        // entries, one of them replaces "sound".
        if (auto list = p.Take("listSound")) {
            list->ExpectArray();
            for (std::size_t i = 0; i < list->Size(); ++i) effect.listSound.push_back(list->Item(i).Text());
        }
        // By default the object lives just as long as its particle emitter's lifetime.
        effect.timeMore = p.Number("timeMore", 0.0f);
    });
    Register("DisableMe", [](GameObject& o, JsonReader&) { o.AddBehaviour<DisableMe>(); });
    Register("CallAniRandom", [](GameObject& o, JsonReader& p) {
        auto& idle = o.AddBehaviour<CallAniRandom>();
        idle.myAnimator = o.Ref();  // the template's own animator
        idle.nameTrigger = p.Text("nameTrigger", "TriPlay");
        idle.timeRandom = Range(p, "timeRandom", idle.timeRandom);
    });
}

}  // namespace lw
