// The run's characters in the main scene: the hero, the chaser and its car,
// the camera's follow, the intro, and the calls between them and the main
// page, the lifecycle and the track.
#pragma once

#include "game/core/game_context.h"
#include "game/core/page_main_game.h"
#include "game/core/scene_ports.h"
#include "game/track/track_scene.h"

namespace lw {

// Attaches the camera's follow and the characters, fills the scene's hero,
// character and track ports and registers the hero's and camera's dump
// fields. Call after BuildMainPage.
void ConnectRun(GameContext& game, PageMainGame& page, const TrackParts& track, GameObject& camera,
                GameObject& lighting, ScenePorts& ports);

}  // namespace lw
