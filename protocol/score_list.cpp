// List answers: one line per row, three ";"-separated fields.
#include "protocol/score_list.h"

#include <algorithm>
#include <limits>

namespace lw::protocol {
namespace {

// Writes list rows as semicolon-separated text and reads such text back. ScoreLine joins the
// fields without checking them; ParseScoreList cuts a body into lines and fields but keeps the
// score as text, which ParseScore32 turns into a number separately.
std::string_view WithoutTrailingCr(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

}  // namespace

bool IsAcknowledged(std::string_view body) { return body == kAcknowledgement; }

std::string ScoreLine(std::string_view name, std::string_view avatar, std::int64_t value) {
    std::string line(name);
    line += ';';
    line += avatar;
    line += ';';
    line += std::to_string(value);
    return line;
}

std::optional<std::vector<ScoreEntry>> ParseScoreList(std::string_view body, int limit) {
    if (body.empty() || body == kNoList) return std::nullopt;
    std::vector<ScoreEntry> rows;
    int index = 0;
    // The index is raised in the loop header, so a skipped line still counts: "a;b;5\n\nc;d;6"
    // gives rows with lineIndex 0 and 2. On the last line end is body.size(), so at passes it and
    // the loop ends.
    for (std::size_t at = 0; at <= body.size() && static_cast<int>(rows.size()) < limit; ++index) {
        const std::size_t end = std::min(body.find('\n', at), body.size());
        const std::string_view line = WithoutTrailingCr(body.substr(at, end - at));
        at = end + 1;
        if (line.empty()) continue;
        const std::size_t first = line.find(';');
        const std::size_t second = first == std::string_view::npos ? first : line.find(';', first + 1);
        if (second == std::string_view::npos || line.find(';', second + 1) != std::string_view::npos) continue;
        rows.push_back({std::string(line.substr(0, first)), std::string(line.substr(first + 1, second - first - 1)),
                        std::string(line.substr(second + 1)), index});
    }
    return rows;
}

std::optional<std::int32_t> ParseScore32(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative) text.remove_prefix(1);
    // Ten digits are enough for the 32-bit range and can't overflow the 64-bit sum.
    if (text.empty() || text.size() > 10) return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // The sign is applied in 64 bits, so -2147483648 passes while 2147483648 is refused below.
    if (negative) value = -value;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

}  // namespace lw::protocol
