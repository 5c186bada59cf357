// The shop's free coin and key packages: its two free buttons become
// package buttons, and the purchaser's grants refresh the shop's counters.
#pragma once

namespace lw {

class Purchaser;
struct GameContext;

// Also the fields "shop.freeCoins", "shop.freeKeys" (the buttons' amounts),
// "shop.coinText" and "shop.keyText".
void ConnectFreePackages(GameContext& game, Purchaser& purchaser);

}  // namespace lw
