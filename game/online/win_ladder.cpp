// The win ladder's table.
#include "game/online/win_ladder.h"

namespace lw {
namespace {

// Counts one more online win and works out which bonus steps it newly reaches; from 100 wins on,
// the counters come back unchanged with nothing to save.
constexpr int kMaxCountedWins = 100;
// Step index (1: 3 wins, 2: 10 wins, 3: 30 wins) to its coins.
constexpr int kStepCoins[4] = {0, 1000, 5000, 10000};
constexpr int kStepWins[4] = {0, 3, 10, 30};

}  // namespace

WinLadderStep NextWinStep(int totalWin, int bonusWin) {
    WinLadderStep step{totalWin, bonusWin, 0, "", false};
    if (totalWin >= kMaxCountedWins) return step;
    step.totalWin = totalWin + 1;
    step.save = true;
    int reached = 0;
    for (int i = 1; i <= 3; ++i)
        if (step.totalWin >= kStepWins[i]) reached = i;
    if (reached <= bonusWin) return step;
    // Pays each step not yet paid: from 9 wins with bonusWin 0, the tenth win gives 1000 + 5000 =
    // 6000 coins.
    for (int i = bonusWin + 1; i <= reached; ++i) step.coins += kStepCoins[i];
    step.bonusWin = reached;
    step.number = std::to_string(kStepWins[reached]);
    return step;
}

}  // namespace lw
