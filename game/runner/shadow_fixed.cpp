// Shadow placement each frame; the shadow object is made on the first hit and
// kept, hidden when nothing is below, so a run creates no further objects.
#include "game/runner/shadow_fixed.h"

#include "engine/core/world.h"
#include "game/core/modules.h"

namespace lw {
namespace {

using M = Modules;

bool Shown(const ObjectRef& ref) {
    const GameObject* object = ref.Get();
    return object && object->ActiveInHierarchy();
}

}  // namespace

void ShadowFixed::Update() {
    if (!Shown(M::containMainGame) && !Shown(M::containHighScore)) return;
    GameObject* shadow = shadowShow_.Get();
    if (M::statusGame == StatusGame::bonusEffect) {
        if (shadow) shadow->SetActive(false);
        return;
    }
    const GameObject* probe = pointRaycast.Get();
    // Without a probe point, a little above the feet so the ground itself is met.
    const Vec3 origin = probe ? probe->Position() : Object().Position() + Vec3(0.0f, 0.5f, 0.0f);
    hit_.reset();
    if (ScenePhysics::HasCurrent())
        hit_ = ScenePhysics::Current().Raycast(origin, Vec3(0.0f, -1.0f, 0.0f), kRayLength, colliderAllow);
    if (!hit_) {
        if (shadow) shadow->SetActive(false);
        return;
    }
    if (!shadow) {
        GameObject* parent = Shown(M::containHighScore) ? M::containHighScore.Get() : M::containMainGame.Get();
        shadow = &Instantiate(GetWorld(), fakeShadow, parent);
        shadowShow_ = shadow->Ref();
        shadow->SetRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
    } else if (!shadow->ActiveSelf()) {
        shadow->SetActive(true);
    }
    shadow->SetPosition(hit_->point + Vec3(0.0f, 0.1f, 0.0f));
}

void ShadowFixed::SetActiveShadow(bool value) {
    if (GameObject* shadow = shadowShow_.Get()) shadow->SetActive(value);
}

void ShadowFixed::RemoveShadow() {
    if (GameObject* shadow = shadowShow_.Get()) GetWorld().Destroy(shadow);
    shadowShow_ = {};
}

PrefabNode BlobShadowTemplate(float diameter) {
    PrefabNode node;
    node.name = "FakeShadow";
    node.behaviours.push_back({"MeshShape", nlohmann::json{{"shape", "cylinder"},
                                                           {"size", {diameter, 0.02, diameter}},
                                                           {"colour", {0.08, 0.08, 0.1}}},
                               ""});
    return node;
}

}  // namespace lw
