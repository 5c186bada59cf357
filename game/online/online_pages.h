// Builds the score client and the online pages into the current scene: the
// result page, the new-high-score page, the opponent loader and the country
// code, handed to Modules and opened through the scene's page port.
#pragma once

#include "engine/core/object.h"
#include "engine/driver/field_registry.h"
#include "engine/runtime/runtime.h"
#include "game/core/game_context.h"

namespace lw {

class PageAchievement;
class PageHighScore;
class LoadListEnemy;
class ScenePorts;

struct OnlinePages {
    PageAchievement* achievement = nullptr;
    PageHighScore* highScore = nullptr;
    LoadListEnemy* rivals = nullptr;
};

// Sets Modules::containAchievement and containHighScore (both hidden) and
// fills the scene's callStartPage port so game over opens these pages. The
// score client is created once and kept across scene loads. Throws
// ContentError when a layout under content/ui is broken.
OnlinePages BuildOnlinePages(GameContext& game, Runtime& runtime, ScenePorts& ports);

// CallStart of the result or new-high-score page whose "MainCamera" this is;
// false when it is neither.
bool CallStartOnlinePage(GameObject& pageCamera);

// LoadListEnemy.CallStart of this scene, for the game reset; nothing without one.
void LoadRivalList();

// "online.statusPost", "online.shown", "online.offer", "online.worldNames",
// "online.countryNames", "online.multiplayerNames", "online.worldAvatars",
// "online.countryCode", and "online.open" (set 1: opens the result page as
// the menu's ranking button does; 2: as after a run).
void RegisterOnlineFields(FieldRegistry& fields);

}  // namespace lw
