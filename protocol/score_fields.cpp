// Field rules of the score service, shared by its validators and the game's
// clean-up.
#include "protocol/score_fields.h"

#include <algorithm>
#include <limits>

#include "engine/base/utf8.h"

namespace lw::protocol {
namespace {

// Checks and cleans the text and number fields of a score post. The validators judge a value as it
// stands, while the Postable functions replace, strip or clamp it until the matching validator
// would agree. CleanName serves both sides: it refuses malformed UTF-8, so the posting side
// removes such bytes before calling it.
bool IsVisibleAscii(char c) { return c > 0x20 && c < 0x7f; }

bool IsUrlCharacter(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("-._~:/?#[]@!$&'()*+,=%").find(c) != std::string_view::npos;
}

std::string WithoutMalformedUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        char32_t cp = 0;
        const std::size_t length = DecodeUtf8At(text, at, cp, Utf8Malformed::Reject);
        if (length == 0) {
            // Skipping one byte, not more, keeps a good character that follows a bad one: "A",
            // 0xFF, "B" becomes "AB".
            ++at;
            continue;
        }
        out.append(text.substr(at, length));
        at += length;
    }
    return out;
}

}  // namespace

// Takes decoded code points, not bytes: the second UTF-8 byte of "À" is 0x80 and would wrongly
// count as a control character.
bool IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7f && cp <= 0x9f) || cp == 0x2028 || cp == 0x2029; }

std::optional<std::uint32_t> ParseCount(std::string_view text) {
    // Ten digits are enough for 2147483647 and cannot overflow the 64-bit sum, so the range is
    // checked once after the loop. Leading zeros count towards the ten.
    if (text.empty() || text.size() > 10) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

bool IsValidIdUser(std::string_view id) {
    if (id.empty() || id.size() > kMaxIdLength || id == kNoValue) return false;
    // Bytes from 0x80 up fail whether char is signed or not: they are either negative or above
    // 0x7e.
    return std::all_of(id.begin(), id.end(), IsVisibleAscii);
}

std::optional<std::string> CleanName(std::string_view name) {
    std::string out;
    std::size_t kept = 0;
    for (std::size_t at = 0; at < name.size();) {
        char32_t cp = 0;
        const std::size_t length = DecodeUtf8At(name, at, cp, Utf8Malformed::Reject);
        if (length == 0) return std::nullopt;
        // Past the limit the loop still decodes the rest, so a malformed byte far beyond the cut
        // refuses the whole name.
        if (cp != U';' && !IsControl(cp) && kept < kMaxNameLength) {
            out.append(name.substr(at, length));
            ++kept;
        }
        at += length;
    }
    // A name made up of dropped characters, such as ";;", also ends up here.
    if (out.empty()) out = kNoValue;
    return out;
}

bool IsValidCountry(std::string_view country) {
    if (country == kNoValue) return true;
    return country.size() == 2 && country[0] >= 'A' && country[0] <= 'Z' && country[1] >= 'A' && country[1] <= 'Z';
}

bool IsValidAvatar(std::string_view avatar) {
    if (avatar == kNoValue) return true;
    if (avatar.size() > kMaxAvatarLength) return false;
    std::string_view rest;
    if (avatar.starts_with("http://")) {
        rest = avatar.substr(7);
    } else if (avatar.starts_with("https://")) {
        rest = avatar.substr(8);
    } else {
        return false;
    }
    if (!std::all_of(rest.begin(), rest.end(), IsUrlCharacter)) return false;
    // Without any of the three marks the whole rest is the host. "host:80/pic@2x" gives "host:80",
    // so the "@" in the path does no harm. A bare scheme passes the character check on an empty
    // rest and is refused here for its empty host.
    const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    // A user part would put credentials in every client's list, and makes
    // the real host easy to misread.
    return !host.empty() && host.front() != ':' && host.find('@') == std::string_view::npos;
}

bool IsValidSecret(std::string_view secret) {
    if (secret.size() < kMinSecretLength || secret.size() > kMaxSecretLength) return false;
    return std::all_of(secret.begin(), secret.end(), IsVisibleAscii);
}

bool IsValidPostKey(std::string_view key) {
    if (key.size() < kMinPostKeyLength || key.size() > kMaxPostKeyLength) return false;
    // Form encoding leaves all of these characters unchanged.
    return std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

// CleanName returns nothing only for text that fails to decode. Both functions decode with the
// same Reject mode, so after the stripping there is always a value to dereference.
std::string PostableName(std::string_view name) { return *CleanName(WithoutMalformedUtf8(name)); }

// An avatar that fails is replaced whole, never repaired.
std::string PostableAvatar(std::string_view avatar) {
    return IsValidAvatar(avatar) ? std::string(avatar) : std::string(kNoValue);
}

std::string PostableCountry(std::string_view country) {
    return IsValidCountry(country) ? std::string(country) : std::string(kNoValue);
}

std::uint32_t PostableScore(std::int64_t score) {
    // Clamping comes before the narrowing cast; the other way round, -1 would become 4294967295
    // and end up as the highest score.
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(score, 0, kMaxScore));
}

// The excess is dropped without a sign to the caller: 250 is posted as 100.
std::uint32_t PostableIncrement(std::int64_t count) {
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(count, 0, kMaxIncrement));
}

}  // namespace lw::protocol
