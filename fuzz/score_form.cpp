// The score service's form decoding and field checks: a decoded form encodes
// back to itself, and a post that passes the checks holds nothing that would
// break the list format every client reads (";", line breaks, control
// characters, malformed UTF-8) and stays within the limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "server/score/field_rules.h"
#include "server/score/form.h"

namespace {

using lw::score::Form;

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(bytes), size);
    const auto form = lw::score::ParseForm(body);
    if (!form) return 0;
    if (lw::score::ParseForm(EncodeForm(*form)) != form) std::abort();

    const lw::score::FieldLimits limits;
    if (const auto post = lw::score::ReadPost(*form, limits)) {
        if (!lw::score::IsValidIdUser(post->idUser)) std::abort();
        if (!IsListSafe(post->name, lw::score::kMaxNameLength) || post->name.empty()) std::abort();
        if (!IsListSafe(post->avatar, 4096) || !IsListSafe(post->country, 4)) std::abort();
        if (post->score > limits.maxScore) std::abort();
        if (post->win > limits.maxIncrement || post->lose > limits.maxIncrement || post->fail > limits.maxIncrement)
            std::abort();
    }
    for (const auto kind : {lw::score::ListKind::World, lw::score::ListKind::Country, lw::score::ListKind::Multiplayer}) {
        const auto query = lw::score::ReadListQuery(*form, kind);
        if (query && (query->limit < 1 || query->limit > lw::score::kMaxListLimit)) std::abort();
    }
    return 0;
}
