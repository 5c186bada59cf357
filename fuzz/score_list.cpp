// The game's reading of a list answer: at most the asked number of rows,
// each of three fields without ";" or line breaks, in line order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "protocol/score_list.h"

namespace {

bool IsField(std::string_view text) { return text.find_first_of(";\n") == std::string_view::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0) return 0;
    const int limit = bytes[0] % 40;
    const std::string_view body(reinterpret_cast<const char*>(bytes) + 1, size - 1);
    const auto rows = lw::protocol::ParseScoreList(body, limit);
    if (!rows) return 0;
    if (rows->size() > static_cast<std::size_t>(limit < 0 ? 0 : limit)) std::abort();
    int last = -1;
    for (const auto& row : *rows) {
        if (!IsField(row.name) || !IsField(row.avatarUrl) || !IsField(row.scoreText)) std::abort();
        if (row.lineIndex <= last) std::abort();
        last = row.lineIndex;
    }
    return 0;
}
