// The character page's rules, on plain values.
#include "game/progression/hero_choice.h"

#include <algorithm>

#include "game/progression/shop_prices.h"

namespace lw {

namespace {
// Works out an item's label, the result of a tap on it and the pace at which a strip is built. The
// item rules change nothing themselves: coins and unlocked codes come in and a result goes out, so
// the caller has to store it. Only StripBuild keeps state between calls.
bool Owned(std::string_view code, const std::vector<std::string>& unlocked) {
    return std::find(unlocked.begin(), unlocked.end(), code) != unlocked.end();
}
}  // namespace

ChoiceLabel LabelState(std::string_view code, std::string_view codeUse, const std::vector<std::string>& unlocked) {
    if (code == codeUse) return ChoiceLabel::selected;
    return Owned(code, unlocked) ? ChoiceLabel::unlocked : ChoiceLabel::price;
}

Choice ChooseItem(std::string_view code, const std::vector<std::string>& unlocked, int coins, std::int64_t price) {
    if (Owned(code, unlocked)) return {ChoiceResult::chosen, coins};
    const Purchase paid = BuyOne(coins, price, 0, -1);
    if (paid.result != PurchaseResult::bought) return {ChoiceResult::notEnough, coins};
    return {ChoiceResult::bought, paid.coins};
}

void StripBuild::Restart(int size) {
    size_ = std::max(size, 0);
    next_ = 0;
    running_ = true;
}

std::optional<int> StripBuild::Step() {
    if (!running_) return std::nullopt;
    // With a size of 2, Step gives 0, 1 and then none; Running turns false only at that third
    // call.
    if (next_ < size_) return next_++;
    running_ = false;
    return std::nullopt;
}

}  // namespace lw
