// The bonus ladder of online wins: coins at the 3rd, 10th and 30th win, a
// skipped step paid together with the next one, nothing past 100 wins.
#pragma once

#include <string>

namespace lw {

struct WinLadderStep {
    int totalWin = 0;
    int bonusWin = 0;
    int coins = 0;       // 0: no bonus this time
    std::string number;  // the win count shown in the bonus title; empty without a bonus
    bool save = false;   // the counters changed and are stored
};

// The counters after one more win, from the counters before it.
WinLadderStep NextWinStep(int totalWin, int bonusWin);

}  // namespace lw
