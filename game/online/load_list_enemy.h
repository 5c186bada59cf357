// The opponents of a run: at every game reset the country list is fetched
// and its players not below the player's best become the scores to beat.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "protocol/score_list.h"

namespace lw {

class LoadListEnemy : public Behaviour {
public:
    bool statusPost = false;

    void Awake() override;
    void CallStart();
    void PostScoreWorld();

private:
    void ShowRivals(const std::vector<protocol::ScoreEntry>& rows);
};

// Fills Modules' opponent lists from `rows`, in service order: rows whose
// score is a 32-bit integer at least `bestScore`.
void SetRivals(const std::vector<protocol::ScoreEntry>& rows, float bestScore);

}  // namespace lw
