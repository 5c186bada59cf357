// The layout reader: any JSON either builds a widget tree or is refused with
// a LayoutError naming the place; no other failure gets out.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/ui/layout_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view data(reinterpret_cast<const char*>(bytes), size);
    const nlohmann::json layout = nlohmann::json::parse(data, nullptr, false);
    if (layout.is_discarded()) return 0;
    try {
        lw::ui::LoadLayout(layout, "fuzz.json");
    } catch (const lw::ui::LayoutError&) {
    }
    return 0;
}
