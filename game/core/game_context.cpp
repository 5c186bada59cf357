// The one running game's context.
#include "game/core/game_context.h"

namespace lw {
namespace {
GameContext* current = nullptr;
}

GameContext& Game() { return *current; }
bool HasGame() { return current != nullptr; }
void SetGame(GameContext* context) { current = context; }

}  // namespace lw
