// Display clean-up of received text, by the protocol's control-character rule.
#include "game/online/display_text.h"

#include "engine/base/utf8.h"
#include "protocol/score_fields.h"

namespace lw {

std::string DisplayText(std::string_view text, std::size_t maxCodePoints) {
    std::string out;
    std::size_t kept = 0;
    for (std::size_t at = 0; at < text.size();) {
        char32_t cp = 0;
        const std::size_t length = DecodeUtf8At(text, at, cp, Utf8Malformed::Reject);
        // Moves on by one byte, so a broken sequence does not swallow the valid text after it.
        if (length == 0) {
            ++at;
            continue;
        }
        if (!protocol::IsControl(cp)) {
            // Checked only when another visible character turns up: with a limit of 3, "abc" stays
            // whole and "abcd" becomes "abc...".
            if (maxCodePoints != 0 && kept == maxCodePoints) return out + "...";
            out.append(text.substr(at, length));
            ++kept;
        }
        at += length;
    }
    return out;
}

}  // namespace lw
