// The prize table of the mystery box.
#include "game/progression/mystery_box_prize.h"

#include <algorithm>
#include <limits>

#include "engine/core/random.h"
#include "game/core/modules.h"
#include "game/core/rounding.h"

namespace lw {
namespace {

using M = Modules;

// The sum is made in 64 bits so it cannot overflow before the cap is applied: 2147483600 plus 100
// with no cap gives 2147483647. A negative amount counts as 0, and a stock already above its cap
// is kept as it is, not cut down.
int AddCapped(int stock, int amount, int cap) {
    const long long sum = static_cast<long long>(stock) + std::max(amount, 0);
    return std::max(stock, static_cast<int>(std::min<long long>(sum, cap)));
}

}  // namespace

PrizeKind PrizeKindOf(int roll) {
    if (roll < 40) return PrizeKind::coins;
    if (roll < 60) return PrizeKind::keys;
    if (roll < 75) return PrizeKind::hoverboards;
    if (roll < 90) return PrizeKind::headStarts;
    return PrizeKind::scoreBoosters;
}

int PrizeAmount(PrizeKind kind, float rolled) {
    int n = RoundToInt(rolled);
    if (kind != PrizeKind::coins) return n;
    // The lift to 100 comes before the rounding, which would turn 40 into 0. From there 149 gives
    // 100 and 150 gives 200, while 250 also gives 200 because the half goes to even.
    if (n <= 99) n = 100;
    return RoundToInt(double(n) / 100.0) * 100;
}

Prize RollPrize(Random& random, const std::vector<ItemBonusInformation>& templates) {
    Prize prize;
    prize.kind = PrizeKindOf(random.Range(0, 100));
    const auto index = static_cast<std::size_t>(prize.kind);
    // A kind past the end of the list gets the range 0 to 0. For coins PrizeAmount still lifts
    // that to 100.
    const Vec2 range = index < templates.size() ? templates[index].valueItem : Vec2(0.0f);
    prize.amount = PrizeAmount(prize.kind, random.Range(range.x, range.y));
    return prize;
}

// The branch taken saves just the total it changed, right after the change, so the other stocks
// are not written.
void AddPrize(const Prize& prize) {
    constexpr int kNoCap = std::numeric_limits<int>::max();
    switch (prize.kind) {
        case PrizeKind::coins:
            M::totalCoin = AddCapped(M::totalCoin, prize.amount, kNoCap);
            M::SaveCoin();
            break;
        case PrizeKind::keys:
            M::totalKey = AddCapped(M::totalKey, prize.amount, kNoCap);
            M::SaveKey();
            break;
        case PrizeKind::hoverboards:
            M::totalSkis = AddCapped(M::totalSkis, prize.amount, M::maxHoverboard);
            M::SaveSkis();
            break;
        case PrizeKind::headStarts:
            M::totalHeadStart = AddCapped(M::totalHeadStart, prize.amount, M::maxHeadstart);
            M::SaveHeadStart();
            break;
        case PrizeKind::scoreBoosters:
            M::totalScoreBooster = AddCapped(M::totalScoreBooster, prize.amount, M::maxScorebooster);
            M::SaveScoreBooster();
            break;
    }
}

const char* PrizeSuffix(PrizeKind kind) {
    return kind == PrizeKind::coins || kind == PrizeKind::keys ? "" : "x";
}

}  // namespace lw
