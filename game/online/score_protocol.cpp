// The score service's wire format: forms, acknowledgement, list parsing and
// the checks that keep every post acceptable to the service.
#include "game/online/score_protocol.h"

#include <algorithm>
#include <limits>

#include "engine/base/utf8.h"
#include "game/core/rounding.h"

namespace lw {
namespace {

// Turns game values into the form fields posted to the score service, and its text answers back
// into rows, numbers and display strings. A name, avatar or country that fails its check or
// filters down to nothing is replaced by the word "Null", so one bad value doesn't stop the post.
// Names and display text run through the same UTF-8 filter and differ in the code points they
// accept. The list parser leaves scores as raw text; turning them into integers is a separate
// step.
bool IsVisibleAscii(char c) { return c > 0x20 && c < 0x7f; }

bool IsControl(char32_t cp) {
    // C0, DEL, C1 and the Unicode line and paragraph separators.
    return cp < 0x20 || (cp >= 0x7f && cp <= 0x9f) || cp == 0x2028 || cp == 0x2029;
}

// Keeps the code points `keep` accepts, at most `max` of them (0: all).
template <class Keep>
std::string Filter(std::string_view text, std::size_t max, Keep keep, bool& cut) {
    std::string out;
    std::size_t kept = 0;
    cut = false;
    for (std::size_t at = 0; at < text.size();) {
        char32_t cp = 0;
        const std::size_t length = DecodeUtf8At(text, at, cp, Utf8Malformed::Reject);
        if (length == 0) {
            // Length 0 means the bytes here don't decode. Moving on by one byte lets decoding pick
            // up at the next valid sequence and keeps the loop from standing still.
            ++at;
            continue;
        }
        if (keep(cp)) {
            // The cut is noticed only when one more accepted code point turns up, so text with
            // exactly `max` of them is not cut, even if dropped characters follow.
            if (max != 0 && kept == max) {
                cut = true;
                break;
            }
            out.append(text.substr(at, length));
            ++kept;
        }
        at += length;
    }
    return out;
}

bool IsUrlCharacter(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("-._~:/?#[]!$&'()*+,=%").find(c) != std::string_view::npos;
}

// A negative count posts as 0, and 130 posts as 100.
int Increment(int count) { return std::clamp(count, 0, kMaxPostedIncrement); }

std::string_view WithoutTrailingCr(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

}  // namespace

bool IsPostableIdUser(std::string_view id) {
    if (id.empty() || id.size() > 64 || id == "Null") return false;
    return std::all_of(id.begin(), id.end(), IsVisibleAscii);
}

std::string CleanPostedName(std::string_view name, std::size_t maxCodePoints) {
    bool cut = false;
    // ";" separates the fields of a list line, and ParseScoreList skips a line with one too many,
    // so a name must not carry it.
    std::string out = Filter(name, maxCodePoints, [](char32_t cp) { return cp != U';' && !IsControl(cp); }, cut);
    return out.empty() ? "Null" : out;
}

std::string PostableAvatar(std::string_view avatar) {
    std::string_view rest;
    if (avatar.starts_with("http://")) {
        rest = avatar.substr(7);
    } else if (avatar.starts_with("https://")) {
        rest = avatar.substr(8);
    } else {
        return "Null";
    }
    // No credentials in an address that every other player receives.
    if (avatar.size() > 512 || rest.empty() || !std::all_of(rest.begin(), rest.end(), IsUrlCharacter)) return "Null";
    return std::string(avatar);
}

std::string PostableCountry(std::string_view country) {
    const bool twoCapitals =
        country.size() == 2 && country[0] >= 'A' && country[0] <= 'Z' && country[1] >= 'A' && country[1] <= 'Z';
    return twoCapitals ? std::string(country) : "Null";
}

ScorePostForm BuildPostForm(const ScorePostValues& values) {
    ScorePostForm form;
    // The clamped counts are kept in the form as well as in its fields: with 130 wins the post
    // reports 100, and an acknowledgement must take off 100, not 130.
    form.win = Increment(values.win);
    form.lose = Increment(values.lose);
    form.fail = Increment(values.fail);
    // Rounding comes before the clamp, so the posted score is a whole number from 0 to
    // kMaxPostedScore.
    const int score = std::clamp(RoundToInt(values.bestScore), 0, kMaxPostedScore);
    form.fields = {{"table", std::string(kScoreTable)},
                   {"idUser", values.idUser},
                   {"name", CleanPostedName(values.name)},
                   {"avatar", PostableAvatar(values.avatar)},
                   {"score", std::to_string(score)},
                   {"country", PostableCountry(values.country)},
                   {"win", std::to_string(form.win)},
                   {"lose", std::to_string(form.lose)},
                   {"fail", std::to_string(form.fail)}};
    // A secret that isn't 16 to 128 visible ASCII characters is left out altogether, not sent as
    // "Null"; the rest of the form is unchanged.
    const bool postableSecret = values.secret.size() >= 16 && values.secret.size() <= 128 &&
                                std::all_of(values.secret.begin(), values.secret.end(), IsVisibleAscii);
    if (postableSecret) form.fields.emplace_back("secret", values.secret);
    return form;
}

FormFields BuildWorldListForm() {
    return {{"table", std::string(kScoreTable)}, {"limit", std::to_string(kListLimit)}};
}

// The country gets the same clean-up as in a post, so both use the same spelling, "Null" included.
FormFields BuildCountryListForm(std::string_view country) {
    return {{"table", std::string(kScoreTable)},
            {"limit", std::to_string(kListLimit)},
            {"country", PostableCountry(country)}};
}

FormFields BuildMultiplayerListForm() { return BuildWorldListForm(); }

bool IsAcknowledged(std::string_view body) { return body == "Done"; }

std::optional<std::vector<ScoreEntry>> ParseScoreList(std::string_view body, int limit) {
    if (body.empty() || body == "null") return std::nullopt;
    std::vector<ScoreEntry> rows;
    int index = 0;
    // `at` may equal the body's size, which reads as one last empty line after a final LF and is
    // skipped. `index` advances on `continue` too: in "\nAnn;Null;50" the row gets lineIndex 1.
    for (std::size_t at = 0; at <= body.size() && static_cast<int>(rows.size()) < limit; ++index) {
        const std::size_t end = std::min(body.find('\n', at), body.size());
        const std::string_view line = WithoutTrailingCr(body.substr(at, end - at));
        at = end + 1;
        if (line.empty()) continue;
        const std::size_t first = line.find(';');
        // Without a first ";" the npos is passed on, so the next check rejects lines with no
        // separator and lines with one alike.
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
    // Ten digits are enough for any 32-bit value and can't overflow the 64-bit sum. Leading zeros
    // count towards the ten.
    if (text.empty() || text.size() > 10) return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // The sign is applied before the range check, so "-2147483648" is accepted while "2147483648"
    // is not.
    if (negative) value = -value;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::string DisplayText(std::string_view text, std::size_t maxCodePoints) {
    bool cut = false;
    std::string out = Filter(text, maxCodePoints, [](char32_t cp) { return !IsControl(cp); }, cut);
    // The dots come on top of the limit, so cut text can be `maxCodePoints` plus three characters
    // long.
    if (cut) out += "...";
    return out;
}

}  // namespace lw
