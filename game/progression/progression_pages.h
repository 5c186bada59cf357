// Assembly of the progression parts of the main scene: the mystery box page,
// the missions and challenge dialogs and the free-reward dialogs, their
// scene data, ports and dump fields.
#pragma once

namespace lw {

struct GameContext;
class ScenePorts;

void BuildProgressionPages(GameContext& game, ScenePorts& ports);

}  // namespace lw
