// The come-back reminder: each start moves it to `minDate` days ahead, so it
// shows only after the player has stayed away that long, then daily while
// `loopRemind` holds.
#pragma once

#include "engine/core/behaviour.h"

namespace lw {

class PlatformServices;

class CallNotifications : public Behaviour {
public:
    static constexpr int kReminderId = 1;

    explicit CallNotifications(PlatformServices& platform) : platform_(platform) {}

    int minDate = 4;
    bool loopRemind = true;

    void Start() override;

private:
    PlatformServices& platform_;
};

}  // namespace lw
