// One leaderboard on a page: its tab content, loading indicator, the list
// built from the last answer and the avatar pictures of its rows.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "engine/ui_render/ui_renderer.h"
#include "game/core/modules_field_list.h"
#include "protocol/score_list.h"

namespace lw {

inline constexpr float kScoreRowHeight = 60.0f;
inline constexpr std::size_t kShownNameLength = 18;  // code points
inline constexpr std::size_t kShownScoreLength = 12;

struct Leaderboard {
    ObjectRef keeper;  // the object whose behaviour holds this board
    std::string name;  // names the avatar sprites: "avatar.<name>.<row>"
    std::string listTemplate;  // layout file: a "Content" scroll list
    std::string rowTemplate;   // layout file: "Item" with Avatar, Name, Score, Index
    ObjectRef parent;   // the tab content (parentList*)
    ObjectRef loading;  // panelLoading*
    ObjectRef built;    // panelTop*: the list of the last answer
    Vec2 point{0.0f};   // pointList*
    PictureList pictures;  // listAvatar*: one slot per row, "" until its picture arrives
    std::vector<std::string> shownNames;  // what the rows show, for the driver

    bool Built() const { return static_cast<bool>(built); }
};

// Reads both layout files now, so a broken one stops the start instead of
// leaving a list empty later. Throws ContentError.
void CheckLeaderboardTemplates(const Leaderboard& board);

// Replaces the built list with `rows`; avatars are fetched when `fetchAvatars`.
void ShowScoreList(Leaderboard& board, const std::vector<protocol::ScoreEntry>& rows, bool fetchAvatars);
void ShowLoading(Leaderboard& board, bool shown);

// Turns arrived avatar pictures into interface sprites, replacing the texture
// of a sprite shown again. Lives beside the score client, across scene loads;
// without a renderer (headless) pictures are not shown.
class AvatarPainter : public Behaviour {
public:
    AvatarPainter(Renderer* renderer, UiRenderer& draw) : renderer_(renderer), draw_(draw) {}
    void Show(const std::string& sprite, ObjectRef image, const Image& picture);

private:
    Renderer* renderer_;
    UiRenderer& draw_;
    std::map<std::string, TextureHandle> textures_;
};

// Fetches `url` by the avatar rule and shows it on the picture widget `image`
// as sprite `sprite` (the opponent's picture on the main page and the track).
void FetchAvatarInto(const std::string& url, ObjectRef image, const std::string& sprite);

}  // namespace lw
