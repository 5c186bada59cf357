// The game's reading of a mission or challenge offer: whatever the service
// sends, an accepted record indexes only what exists and the held text is
// one the progress store can keep.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "protocol/offer_record.h"
#include "protocol/store_alphabet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0) return 0;
    const int kinds = bytes[0] % 8;
    const std::string_view body(reinterpret_cast<const char*>(bytes) + 1, size - 1);
    constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    if (const auto m = lw::protocol::ParseMissionRecord(body, kinds)) {
        if (m->itemKind < 0 || m->itemKind >= kinds || m->itemCount < 1 || m->rewardAmount < 1) std::abort();
        if (m->rewardKind < 0 || m->rewardKind >= lw::protocol::kRewardKindCount) std::abort();
        if (!lw::protocol::IsStoreText(m->text) || m->text.size() > body.size()) std::abort();
    }
    if (const auto c = lw::protocol::ParseChallengeRecord(body, kLetters)) {
        if (c->letters.empty() || c->rewardMin >= c->rewardMax) std::abort();
        if (c->rewardKind < 0 || c->rewardKind >= lw::protocol::kRewardKindCount) std::abort();
        for (const auto& letter : c->letters)
            if (letter.size() != 1 || kLetters.find(letter[0]) == std::string_view::npos) std::abort();
        if (!lw::protocol::IsStoreText(c->text)) std::abort();
    }
    return 0;
}
