// Field checks for posts and list queries.
#include "server/score/field_rules.h"

#include <algorithm>
#include <limits>

#include "engine/base/utf8.h"
#include "server/score/sha256.h"

namespace lw::score {
namespace {

// Both bounds are exclusive, so space (0x20) and DEL (0x7f) fail. UTF-8 bytes above 0x7f fail as
// well: where char is signed they are negative, otherwise they exceed the upper bound.
bool IsVisibleAscii(char c) { return c > 0x20 && c < 0x7f; }

// Takes a decoded code point, never a raw byte: 0x85 is a C1 control as a code point, but as a
// byte it can be part of a harmless letter.
bool BreaksListText(char32_t cp) {
    // C0, DEL, C1 and the Unicode line and paragraph separators.
    return cp == U';' || cp < 0x20 || (cp >= 0x7f && cp <= 0x9f) || cp == 0x2028 || cp == 0x2029;
}

// Null means the field was not sent, which differs from a field sent empty. The pointer leads into
// `form` and holds only while that entry lives.
const std::string* Field(const Form& form, std::string_view name) {
    const auto it = form.find(name);
    return it == form.end() ? nullptr : &it->second;
}

bool IsUrlCharacter(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("-._~:/?#[]@!$&'()*+,=%").find(c) != std::string_view::npos;
}

}  // namespace

std::optional<std::uint32_t> ParseCount(std::string_view text) {
    // Ten digits are enough for the largest accepted value, and even 9999999999 fits the 64-bit
    // sum, so the loop cannot overflow. Leading zeros count towards the ten.
    if (text.empty() || text.size() > 10) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    // 2147483647 passes and 2147483648 is refused, so the result also fits a signed 32-bit
    // counter.
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

bool IsValidIdUser(std::string_view id) {
    if (id.empty() || id.size() > 64 || id == "Null") return false;
    for (char c : id) {
        if (!IsVisibleAscii(c)) return false;
    }
    return true;
}

// Walks the text one code point at a time, so a multi-byte character is kept or dropped whole.
// "A;B" becomes "AB", and a name of only dropped characters ends as "Null".
std::optional<std::string> CleanName(std::string_view name) {
    std::string out;
    std::size_t kept = 0;
    for (std::size_t at = 0; at < name.size();) {
        char32_t cp = 0;
        const std::size_t length = DecodeUtf8At(name, at, cp, Utf8Malformed::Reject);
        if (length == 0) return std::nullopt;
        // Dropped characters do not use up the length. The loop runs on after the cut, so
        // malformed UTF-8 anywhere in the text still refuses the name.
        if (!BreaksListText(cp) && kept < kMaxNameLength) {
            out.append(name.substr(at, length));
            ++kept;
        }
        at += length;
    }
    if (out.empty()) out = "Null";
    return out;
}

bool IsValidCountry(std::string_view country) {
    if (country == "Null") return true;
    return country.size() == 2 && country[0] >= 'A' && country[0] <= 'Z' && country[1] >= 'A' && country[1] <= 'Z';
}

bool IsValidAvatar(std::string_view avatar) {
    if (avatar == "Null") return true;
    if (avatar.size() > 512) return false;
    std::string_view rest;
    if (avatar.starts_with("http://")) {
        rest = avatar.substr(7);
    } else if (avatar.starts_with("https://")) {
        rest = avatar.substr(8);
    } else {
        return false;
    }
    for (char c : rest) {
        if (!IsUrlCharacter(c)) return false;
    }
    const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    // A user-info part would put credentials in every client's list.
    return !host.empty() && host.front() != ':' && host.find('@') == std::string_view::npos;
}

bool IsValidSecret(std::string_view secret) {
    if (secret.size() < 16 || secret.size() > 128) return false;
    for (char c : secret) {
        if (!IsVisibleAscii(c)) return false;
    }
    return true;
}

// Checks everything before it fills the post, so a caller gets a complete record or nothing. Only
// "secret" may be absent; the other nine fields must be there, though a name may be empty.
std::optional<ScorePost> ReadPost(const Form& form, const FieldLimits& limits) {
    const std::string* table = Field(form, "table");
    const std::string* id = Field(form, "idUser");
    const std::string* name = Field(form, "name");
    const std::string* avatar = Field(form, "avatar");
    const std::string* score = Field(form, "score");
    const std::string* country = Field(form, "country");
    const std::string* win = Field(form, "win");
    const std::string* lose = Field(form, "lose");
    const std::string* fail = Field(form, "fail");
    if (!table || !id || !name || !avatar || !score || !country || !win || !lose || !fail) return std::nullopt;
    if (*table != kScoreTable || !IsValidIdUser(*id) || !IsValidAvatar(*avatar) || !IsValidCountry(*country)) {
        return std::nullopt;
    }
    ScorePost post;
    auto cleanName = CleanName(*name);
    const auto scoreValue = ParseCount(*score);
    const auto winValue = ParseCount(*win);
    const auto loseValue = ParseCount(*lose);
    const auto failValue = ParseCount(*fail);
    if (!cleanName || !scoreValue || !winValue || !loseValue || !failValue) return std::nullopt;
    // ParseCount only bounds the number's type; these are the tighter limits of the settings. A
    // value equal to its limit still passes.
    if (*scoreValue > limits.maxScore || *winValue > limits.maxIncrement || *loseValue > limits.maxIncrement ||
        *failValue > limits.maxIncrement) {
        return std::nullopt;
    }
    // An absent secret leaves secretHash at its default, while one that is sent but breaks the
    // rules refuses the whole post. Only the digest goes into the record.
    if (const std::string* secret = Field(form, "secret")) {
        if (!IsValidSecret(*secret)) return std::nullopt;
        post.secretHash = Sha256Hex(*secret);
    }
    post.idUser = *id;
    post.name = std::move(*cleanName);
    post.avatar = *avatar;
    post.country = *country;
    post.score = *scoreValue;
    post.win = *winValue;
    post.lose = *loseValue;
    post.fail = *failValue;
    return post;
}

std::optional<ListQuery> ReadListQuery(const Form& form, ListKind kind) {
    const std::string* table = Field(form, "table");
    const std::string* limit = Field(form, "limit");
    if (!table || *table != kScoreTable || !limit) return std::nullopt;
    const auto limitValue = ParseCount(*limit);
    if (!limitValue) return std::nullopt;
    ListQuery query;
    query.kind = kind;
    // Out-of-range numbers are clamped, not refused: 0 becomes 1 and 500 becomes 30. Text that is
    // no count has already been refused above.
    query.limit = static_cast<int>(std::max<std::uint32_t>(1, std::min<std::uint32_t>(*limitValue, kMaxListLimit)));
    // Other kinds ignore a "country" field, even an invalid one, and leave query.country empty.
    if (kind == ListKind::Country) {
        const std::string* country = Field(form, "country");
        if (!country || !IsValidCountry(*country)) return std::nullopt;
        query.country = *country;
    }
    return query;
}

}  // namespace lw::score
