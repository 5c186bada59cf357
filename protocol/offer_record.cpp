// Checks of the offer records, field by field.
#include "protocol/offer_record.h"

#include "protocol/store_alphabet.h"

namespace lw::protocol {
namespace {

// Turns one line of text into a mission or challenge record, or into nothing if a single field is
// unusable. Body first strips the line end and checks the characters, Split cuts the line into
// views, and Number reads the numeric fields. Those views point into the caller's buffer, so the
// finished record keeps its own copy of the text.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    // The rest is added even when empty, so a trailing ";" raises the field count and the record
    // is refused.
    parts.push_back(text.substr(start));
    return parts;
}

// 1 to 9 decimal digits, so every value fits an int.
std::optional<int> Number(std::string_view text) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The record without its line end, when the progress store can hold it: a
// held goal with any other character would fail the store's tamper check and
// vanish at the next start.
std::optional<std::string_view> Body(std::string_view body) {
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) body.remove_suffix(1);
    if (body.empty() || !IsStoreText(body)) return std::nullopt;
    return body;
}

// Accepts 0 to 4.
bool IsRewardKind(int kind) { return kind >= 0 && kind < kRewardKindCount; }

}  // namespace

std::optional<MissionRecord> ParseMissionRecord(std::string_view body, int itemKinds) {
    const auto text = Body(body);
    if (!text) return std::nullopt;
    const auto fields = Split(*text, ';');
    // The first two fields only have to be numbers; they survive solely inside the stored text.
    if (fields.size() != 6 || !Number(fields[0]) || !Number(fields[1])) return std::nullopt;
    const auto kind = Number(fields[2]), count = Number(fields[3]), reward = Number(fields[4]), amount = Number(fields[5]);
    if (!kind || !count || !reward || !amount) return std::nullopt;
    // Number never yields a negative, so the kind needs just an upper bound. With 3 item kinds,
    // "1;2;0;5;3;10" gives kind 0, count 5, reward 3 and amount 10.
    if (*kind >= itemKinds || *count < 1 || !IsRewardKind(*reward) || *amount < 1) return std::nullopt;
    return MissionRecord{std::string(*text), *kind, *count, *reward, *amount};
}

std::optional<ChallengeRecord> ParseChallengeRecord(std::string_view body, std::string_view letters) {
    const auto text = Body(body);
    if (!text) return std::nullopt;
    const auto fields = Split(*text, ';');
    if (fields.size() != 5 || !Number(fields[0]) || !Number(fields[1])) return std::nullopt;
    const std::string_view word = fields[2];
    if (word.empty()) return std::nullopt;
    ChallengeRecord record{std::string(*text), {}, 0, 0, 0};
    for (char c : word) {
        // Compared byte by byte, so each letter must be a single byte. Repeated letters are kept.
        if (letters.find(c) == std::string_view::npos) return std::nullopt;
        record.letters.emplace_back(1, c);
    }
    const auto reward = Number(fields[3]);
    const auto range = Split(fields[4], ',');
    if (!reward || !IsRewardKind(*reward) || range.size() != 2) return std::nullopt;
    const auto min = Number(range[0]), max = Number(range[1]);
    // The upper bound is exclusive: "5,10" allows 5 to 9, while "5,5" would leave no amount to
    // draw and is refused.
    if (!min || !max || *min >= *max) return std::nullopt;
    record.rewardKind = *reward;
    record.rewardMin = *min;
    record.rewardMax = *max;
    return record;
}

}  // namespace lw::protocol
