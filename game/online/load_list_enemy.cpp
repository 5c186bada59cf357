// Opponent list at game reset: post, wait for the acknowledgement, then the
// country list.
#include "game/online/load_list_enemy.h"

#include "game/core/modules.h"
#include "game/online/display_text.h"
#include "game/online/score_client.h"

namespace lw {

// The three lists are parallel: index i of each describes the same opponent, so a row goes into
// all three or into none. With a bestScore of 500, rows scored "700", "abc" and "300" leave one
// opponent at 700, while a row of exactly 500 would stay.
void SetRivals(const std::vector<protocol::ScoreEntry>& rows, float bestScore) {
    Modules::fbAvatarEnemy.clear();
    Modules::fbNameEnemy.clear();
    Modules::fbHighScore.clear();
    for (const protocol::ScoreEntry& row : rows) {
        const auto score = protocol::ParseScore32(row.scoreText);
        if (!score || float(*score) < bestScore) continue;
        Modules::fbNameEnemy.push_back(DisplayText(row.name));
        Modules::fbHighScore.push_back(float(*score));
        Modules::fbAvatarEnemy.push_back(row.avatarUrl);
    }
}

void LoadListEnemy::Awake() {
    BindMethod("PostScoreWorld", [this] { PostScoreWorld(); });
}

void LoadListEnemy::CallStart() {
    statusPost = false;
    CancelInvoke("PostScoreWorld");
    Modules::fbAvatarEnemy.clear();
    Modules::fbNameEnemy.clear();
    Modules::fbHighScore.clear();
    // The lists are already empty here, so a run without country opponents starts with no scores
    // to beat.
    if (Modules::countryEnemy != 1) return;
    ScoreClient* client = ScoreClient::Instance();
    if (!client) return;
    const ObjectRef self = ObjectRefOf();
    // The callback ignores the post's result: a failed post also counts as settled and lets the
    // list be fetched.
    client->PostScore([this, self](bool) {
        if (self) statusPost = true;
    });
    Invoke("PostScoreWorld", 0.0);
}

void LoadListEnemy::PostScoreWorld() {
    // Polls once a second until the post has settled.
    if (!statusPost) {
        Invoke("PostScoreWorld", 1.0);
        return;
    }
    ScoreClient* client = ScoreClient::Instance();
    if (!client) return;
    const ObjectRef self = ObjectRefOf();
    client->GetList(ScoreList::country, [this, self](std::optional<std::vector<protocol::ScoreEntry>> rows) {
        // Without rows the lists stay as CallStart left them, empty.
        if (self && rows) ShowRivals(*rows);
    });
}

void LoadListEnemy::ShowRivals(const std::vector<protocol::ScoreEntry>& rows) { SetRivals(rows, Modules::totalScore); }

}  // namespace lw
