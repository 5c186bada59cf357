// The score protocol's forms and field rules: a decoded form encodes back to
// itself; a post that passes the service's checks holds nothing that would
// break the list format every client reads (";", line breaks, control
// characters, malformed UTF-8) and stays within the limits; and whatever the
// game cleans for posting (the input split at NUL bytes into the values) the
// service accepts, name unchanged.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

#include "protocol/score_fields.h"
#include "protocol/score_post.h"
#include "server/score/form.h"

namespace {

using lw::protocol::Form;
namespace protocol = lw::protocol;

std::string Encode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string EncodeForm(const Form& form) {
    std::string body;
    for (const auto& [name, value] : form) body += (body.empty() ? "" : "&") + Encode(name) + "=" + Encode(value);
    return body;
}

// Valid UTF-8 without control characters or ";", at most `max` code points.
bool IsListSafe(std::string_view text, std::size_t max) {
    std::size_t points = 0;
    for (std::size_t i = 0; i < text.size(); ++points) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f || c == ';') return false;
        const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return points <= max;
}

// The game's values for a post from the input's NUL-separated parts.
protocol::PostValues ValuesFrom(std::string_view data) {
    std::string parts[7];
    for (std::size_t i = 0, start = 0; i < 7 && start <= data.size(); ++i) {
        const std::size_t end = std::min(data.find('\0', start), data.size());
        parts[i] = data.substr(start, end - start);
        start = end + 1;
    }
    protocol::PostValues values;
    values.idUser = parts[0];
    values.name = parts[1];
    values.avatar = parts[2];
    values.country = parts[3];
    values.score = static_cast<std::int64_t>(std::hash<std::string>{}(parts[4])) % 300'000'000 - 100'000'000;
    values.win = static_cast<std::int64_t>(parts[4].size()) * 37 - 150;
    values.secret = parts[5];
    values.postKey = parts[6];
    return values;
}

Form Received(const protocol::FormFields& fields) {
    Form form;
    for (const auto& [name, value] : fields) form.emplace(name, value);
    return form;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(bytes), size);
    const protocol::PostLimits limits;

    const protocol::PostValues game = ValuesFrom(body);
    if (protocol::IsValidIdUser(game.idUser)) {
        const protocol::PostValues cleaned = protocol::CleanPost(game);
        const auto read = protocol::ReadPost(Received(protocol::PostForm(cleaned)), limits);
        if (!read || read->name != cleaned.name) std::abort();
    }

    const auto form = lw::score::ParseForm(body);
    if (!form) return 0;
    if (lw::score::ParseForm(EncodeForm(*form)) != form) std::abort();
    if (const auto post = protocol::ReadPost(*form, limits)) {
        if (!protocol::IsValidIdUser(post->idUser)) std::abort();
        if (!IsListSafe(post->name, protocol::kMaxNameLength) || post->name.empty()) std::abort();
        if (!IsListSafe(post->avatar, protocol::kMaxAvatarLength) || !IsListSafe(post->country, 4)) std::abort();
        if (post->score < 0 || post->score > limits.maxScore) std::abort();
        for (const std::int64_t count : {post->win, post->lose, post->fail})
            if (count < 0 || count > limits.maxIncrement) std::abort();
    }
    for (const bool countryList : {false, true}) {
        const auto query = protocol::ReadListQuery(*form, countryList);
        if (query && (query->limit < 1 || query->limit > protocol::kListLimit)) std::abort();
    }
    return 0;
}
