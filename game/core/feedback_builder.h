// Builds the feedback parts into the main scene: the pause dialog with its
// countdown, the HUD's reward panel and banners, the interface templates,
// the sound pool and music, and the links from the main page to all of it.
#pragma once

#include <filesystem>

#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "game/core/game_context.h"

namespace lw {

class MessagePauseGame;
class PageMainGame;

struct PauseDialogs {
    GameObject* pauseBox = nullptr;
    MessagePauseGame* pause = nullptr;
    GameObject* countBox = nullptr;
};

// At start, before any scene: synthesises the sounds (a broken recipe file
// stops the start with its name).
void PrepareFeedback(GameContext& game);

// The main scene's first objects, the data loader and the resource list;
// before the main page, which reads the stored progress when it starts.
void BuildBootObjects(GameContext& game);

// Both dialogs hidden under `uiRoot`, the countdown's number as a template.
// Layout problems throw ContentError naming the file.
PauseDialogs BuildPauseDialogs(World& world, ui::Widget& uiRoot, const std::filesystem::path& uiFolder);

// Fills Modules::panelBonus, panelTextEffectBonus and panelTextEffectWinLose
// (those present) and makes the timer-panel and point-effect templates.
void BuildHudFeedback(World& world, const std::filesystem::path& uiFolder);

// Everything above for the running game and its main page, with the sound
// pool on the main camera and the pause button.
void BuildFeedback(GameContext& game, PageMainGame& page);

// What the game does when its window loses focus: the pause, where a finger
// could press the pause button of the page on `pageObject`.
void PauseOnFocusLoss(const ObjectRef& pageObject);

}  // namespace lw
