// Places the settings dialog and the language list in the main scene, binds
// the menu's settings button and the back key's way there, and tells scripts
// what the dialogs show.
#pragma once

#include <functional>

namespace lw {

class PageMainGame;
class Runtime;
struct GameContext;

// `endApplication` ends the game (the host's quit callback lands there).
void BuildSettingsDialogs(GameContext& game, PageMainGame& page, std::function<void()> endApplication);

}  // namespace lw
