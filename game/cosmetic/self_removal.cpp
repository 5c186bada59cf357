// One-shot effects, self-hiding indicators and DisableObjects.
#include "game/cosmetic/self_removal.h"

#include "engine/core/world.h"
#include "engine/graphics/scene_graphics.h"
#include "engine/scene_ui/scene_ui.h"
#include "game/core/modules.h"
#include "game/cosmetic/own_random.h"

namespace lw {

// Makes objects destroy or hide themselves. DestroyParticle plays its sound and sets its own end
// once, at the start; AutoDisableMe checks its picture every fixed step; DisableMe waits for a
// call by method name.
void DestroyParticle::Start() {
    if (!listSound.empty()) {
        Random random = OwnRandom(Object());
        // Overwrites the field, so the pitch test below sees the picked name.
        sound = listSound[std::size_t(random.Range(0, int(listSound.size())))];
    }
    // Coin effects join the rising pitch of coin pickups.
    if (!sound.empty()) Modules::PlayAudioClipFree(sound, sound == "EatCoin");
    // Tested before the emitter's lifetime is added, so a negative value means staying, not a
    // shorter life.
    if (timeMore < 0.0f) return;
    double life = timeMore;
    if (const auto* effect = Object().GetBehaviour<ParticleEmitter>()) life += effect->lifetime;
    GetWorld().Destroy(&Object(), life);
}

void AutoDisableMe::FixedUpdate() {
    const auto* picture = WidgetOf<ui::Image>(imageCheck.Get());
    if (picture && !picture->sprite.empty()) Object().SetActive(false);
}

void DisableMe::Awake() { BindMethod("DisableObjects", [this] { DisableObjects(); }); }

void DisableMe::DisableObjects() { Object().SetActive(false); }

}  // namespace lw
