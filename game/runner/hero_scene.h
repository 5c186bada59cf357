// What the hero reaches outside itself: sounds, the camera, the chaser, the
// run lifecycle, widgets and the room service. Every call defaults to
// nothing, so the hero runs alone and a test overrides only what it watches.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "game/core/modules_field_list.h"

namespace lw {

class HeroScene {
public:
    virtual ~HeroScene() = default;

    virtual void PlaySound(const AudioClipHandle& /*clip*/) {}
    virtual void PlayParticles(GameObject& /*effect*/) {}

    // The camera.
    virtual void ResetTimeFollow() {}
    virtual void SetTimeFollow(float /*seconds*/) {}
    virtual void SetObjectFollow(GameObject* /*target*/) {}

    // The chaser: put it at once at the depth of the current stage.
    virtual void SetChaserNearFarPoint(bool /*newPointX*/) {}

    // The run lifecycle.
    virtual void OpenSaveMe() {}
    virtual void HandleGameOver() {}
    virtual void SetAllowHoverbike(bool /*allow*/) {}

    // The room service; absent until the online races exist.
    virtual bool HasRoomManager() { return false; }
    virtual void ResetRoom() {}
    virtual void CancelRoom() {}

    // Widgets of the tutorial and the main page.
    virtual void SetText(GameObject& /*text*/, const std::string& /*value*/) {}
    virtual void SetImageEnabled(GameObject& /*image*/, bool /*enabled*/) {}
    virtual void FireTrigger(GameObject& /*animated*/, const std::string& /*trigger*/) {}
    virtual void ShowMissionsChallenge() {}
    virtual std::string Localised(std::string_view key) { return std::string(key); }

    // The mission and challenge panels' texts; absent until the missions exist.
    virtual void UpdateValueMissions() {}
    virtual void UpdateValueChallenge() {}
    // Whether the magnet is drawing this coin in (it collects it itself).
    virtual bool DrawnByMagnet(const GameObject& /*coin*/) { return false; }
};

}  // namespace lw
