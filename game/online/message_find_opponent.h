// The quick match that the menu's Online button opens: connect, join a random
// room or create one, wait for the second player, then count 3, 2, 1, 0 and
// let the master start the race.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/random.h"

namespace lw {

class Input;

class MessageFindOpponent : public Behaviour {
public:
    ObjectRef myAvatar, enemyAvatar, iconLoading, numLoading;
    bool randomRoom = false;
    int countTime = 3;
    bool isClose = true;
    const Input* input = nullptr;  // the back key closes

    void Awake() override;
    void Update() override;

    void CallStart();
    void CheckRooms();
    void RunCountTime();
    void UpdateAvatarEnemy();
    void ButtonCloseBox();
    void OnRandomJoinFailed();
    // Two searches whose random joins failed together each made a room. So
    // while alone in its room, a search looks again at a short random
    // interval and moves into an older room that still waits.
    void LookForRoom();
    // Out of the room again without a race (left for an older room, or the
    // opponent left first): back to searching, from a random join.
    void SearchAgain();
    // The room went away: the search and the countdown stop.
    void Abort() { CancelInvoke(); }

private:
    void ShowCount();
    long openedFrame_ = -1;
    Random random_;
};

}  // namespace lw
