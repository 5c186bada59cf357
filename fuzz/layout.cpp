// The layout reader: any text either builds a widget tree or is refused with
// a ContentError naming the place; no other failure gets out.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/content/json_reader.h"
#include "engine/ui/layout_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    try {
        const auto layout = lw::JsonDocument::Parse(std::string(reinterpret_cast<const char*>(bytes), size), "fuzz.json");
        lw::ui::LoadLayout(layout);
    } catch (const lw::ContentError&) {
    }
    return 0;
}
