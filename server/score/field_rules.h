// Checks of every posted field. A post or list query that breaks one is
// refused as a whole, so nothing half-checked ever reaches the storage.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/score/form.h"
#include "server/score/records.h"

namespace lw::score {

inline constexpr std::string_view kScoreTable = "useTravona";
inline constexpr std::size_t kMaxNameLength = 32;  // code points
inline constexpr int kMaxListLimit = 30;

struct FieldLimits {
    std::uint32_t maxScore = 100'000'000;
    std::uint32_t maxIncrement = 100;  // per post, for each of win, lose and fail
};

struct ListQuery {
    ListKind kind = ListKind::World;
    std::string country;  // country lists only
    int limit = kMaxListLimit;
};

// Plain decimal digits, at most 2^31 - 1 (the game's counters are signed).
std::optional<std::uint32_t> ParseCount(std::string_view text);
// 1 to 64 visible ASCII characters; "Null" is the game's "no device id".
bool IsValidIdUser(std::string_view id);
// Drops ";", line breaks and other control characters, which would break the
// list format for every client, and cuts to kMaxNameLength code points.
// Nothing for text that is not UTF-8. A name left empty becomes "Null".
std::optional<std::string> CleanName(std::string_view name);
bool IsValidCountry(std::string_view country);
// "Null" or an http(s) address without credentials, spaces or ";".
bool IsValidAvatar(std::string_view avatar);
// 16 to 128 visible ASCII characters: long enough not to be guessed.
bool IsValidSecret(std::string_view secret);

// The post of `form`, its secret replaced by its digest.
std::optional<ScorePost> ReadPost(const Form& form, const FieldLimits& limits);
// The list query of `form`; `limit` is clamped to 1..kMaxListLimit.
std::optional<ListQuery> ReadListQuery(const Form& form, ListKind kind);

}  // namespace lw::score
