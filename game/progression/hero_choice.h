// The character page's rules without its widgets: what the buy/choose
// button says for an item, what a tap on it does, and the strip that is
// built one entry per physics step.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lw {

// The button's label: the chosen item, an owned one, or the price of a locked one.
enum class ChoiceLabel { selected, unlocked, price };
ChoiceLabel LabelState(std::string_view code, std::string_view codeUse, const std::vector<std::string>& unlocked);

enum class ChoiceResult { chosen, bought, notEnough };
struct Choice {
    ChoiceResult result = ChoiceResult::notEnough;
    int coins = 0;  // left after it
};
// A tap on the button: an owned item is chosen for free; a locked one is
// bought for `price` when the coins reach it, and chosen.
Choice ChooseItem(std::string_view code, const std::vector<std::string>& unlocked, int coins, std::int64_t price);

// A strip built one entry per step; a restart mid-way begins again at 0.
class StripBuild {
public:
    void Restart(int size);
    // The entry to build at this step, or none once all are built (the
    // step that finds it complete ends the build).
    std::optional<int> Step();
    bool Running() const { return running_; }

private:
    int size_ = 0;
    int next_ = 0;
    bool running_ = false;
};

}  // namespace lw
