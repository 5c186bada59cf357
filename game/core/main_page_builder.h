// Builds the main page into the current scene: its layouts, the run dialogs,
// the behaviours on them, the hand-over of its parts to Modules and the
// driver's fields for what scripts need to see of it.
#pragma once

#include <memory>

#include "game/core/game_context.h"
#include "game/core/page_main_game.h"

namespace lw {

// The page sits on the object tagged "MainCamera" (created when missing).
// Throws ContentError when a layout under content/ui is broken.
PageMainGame& BuildMainPage(GameContext& game);

// "openPage", "openDialog" ("none" when nothing is open), "saveMeOpen", "saveMeSteps", "saveMePrice",
// "introPlaying", and "testCrash" (set: a crash in play, opening the offer).
void RegisterMainPageFields(FieldRegistry& fields, PageMainGame& page);

}  // namespace lw
