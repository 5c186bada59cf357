// Assembly of the missions side of the main scene: the mystery box page,
// the missions and challenge dialogs and the free-reward dialogs, their
// scene data, ports and dump fields.
#pragma once

namespace lw {

struct GameContext;
class HttpClient;
class PageMainGame;
class ScenePorts;

// Before the main page's first Start, so the first menu fetches the offers.
void BuildMissionsPages(GameContext& game, HttpClient& http, PageMainGame& page, ScenePorts& ports);

}  // namespace lw
