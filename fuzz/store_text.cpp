// The preference store's file format: whatever a file holds parses or is
// refused without harm, what parses writes back to the same values, and
// whatever the game stores (any bytes) writes a file that reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/prefs/store_text.h"

namespace {

// Splits the input at NUL bytes into alternate keys and values.
lw::StoreValues ValuesFrom(std::string_view data) {
    lw::StoreValues values;
    std::string key;
    bool isKey = true;
    for (std::size_t start = 0; start <= data.size();) {
        const std::size_t end = std::min(data.find('\0', start), data.size());
        if (isKey) key = data.substr(start, end - start);
        else values[key] = data.substr(start, end - start);
        isKey = !isKey;
        start = end + 1;
    }
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view data(reinterpret_cast<const char*>(bytes), size);
    if (const auto parsed = lw::ParseStoreText(data)) {
        if (lw::ParseStoreText(lw::StoreText(*parsed)) != parsed) std::abort();
    }
    const lw::StoreValues stored = ValuesFrom(data);
    const auto reread = lw::ParseStoreText(lw::StoreText(stored));
    if (!reread || reread->size() > stored.size()) std::abort();
    return 0;
}
