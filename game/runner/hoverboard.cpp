// Spare board, sparks and the emitter helpers they share with the
// power-up models.
#include "game/runner/hoverboard.h"

#include "engine/graphics/scene_graphics.h"
#include "game/core/modules.h"

namespace lw {
namespace {

// Visits the object itself, then its subtree depth first, including inactive children; references
// whose object is gone are skipped.
template <class Apply>
void ForEachEmitter(GameObject& root, Apply apply) {
    if (auto* emitter = root.GetBehaviour<ParticleEmitter>()) apply(*emitter);
    for (const ObjectRef& child : root.Children())
        if (GameObject* c = child.Get()) ForEachEmitter(*c, apply);
}

}  // namespace

void RestartEmitters(GameObject& root) {
    ForEachEmitter(root, [](ParticleEmitter& emitter) {
        // Disabling drops the live particles, so the burst starts clean.
        emitter.SetEnabled(false);
        emitter.SetEnabled(true);
        // Needed as well as enabling, since StopEmitters leaves this flag false.
        emitter.emitting = true;
    });
}

// The emitters stay enabled, so unlike a restart this does not drop the particles already in the
// air.
void StopEmitters(GameObject& root) {
    ForEachEmitter(root, [](ParticleEmitter& emitter) { emitter.emitting = false; });
}

void CheckUseSkis::FixedUpdate() {
    const GameObject* bone = Object().FindChild(boneControllSkis);
    GameObject* spare = Object().FindChild(meshShowSkis);
    if (!spare) return;
    // A board taken off stays hidden under the bone without its name.
    const bool riding = bone && bone->FindChild("Skis");
    // A missing bone counts as not riding, so the spare then depends only on the number of boards
    // owned.
    const bool show = !riding && Modules::totalSkis > 0;
    if (spare->ActiveSelf() != show) spare->SetActive(show);
}

// Binds the name that PlayParticle passes to Invoke and CancelInvoke; the two spellings must
// match.
void PlaySparksSkis::Awake() { BindMethod("StopParticles", [this] { StopParticles(); }); }

void PlaySparksSkis::Start() {
    auto resolve = [this](ObjectRef& side, const std::string& path) {
        // A side that is already set wins over its path.
        if (side || path.empty()) return;
        if (const GameObject* found = Object().FindChild(path)) side = found->Ref();
    };
    resolve(parLeft, pathLeft);
    resolve(parRight, pathRight);
}

void PlaySparksSkis::PlayParticle(bool leftSide) {
    GameObject* effect = (leftSide ? parLeft : parRight).Get();
    if (!effect) return;
    RestartEmitters(*effect);
    // Drops the stop still pending from an earlier burst. With bursts at 0 and 0.1 s and a
    // burstTime of 0.2, the sparks stop at 0.3 s, not at 0.2.
    CancelInvoke("StopParticles");
    Invoke("StopParticles", burstTime);
}

// Stops both sides, because one timer serves them both.
void PlaySparksSkis::StopParticles() {
    for (const ObjectRef* side : {&parLeft, &parRight})
        if (GameObject* effect = side->Get()) StopEmitters(*effect);
}

}  // namespace lw
