// The template reader: any JSON either becomes a prefab that instantiates,
// or is refused with a ContentError naming the place; no other failure
// gets out.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/prefab.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const bool registered = [] {
        lw::RegisterBehaviourType("Probe", [](lw::GameObject&, const nlohmann::json&) {});
        return true;
    }();
    (void)registered;
    const std::string_view data(reinterpret_cast<const char*>(bytes), size);
    const nlohmann::json doc = nlohmann::json::parse(data, nullptr, false);
    if (doc.is_discarded()) return 0;
    try {
        const lw::PrefabNode prefab = lw::ParsePrefab(doc, "fuzz.json");
        lw::World world;
        lw::Instantiate(world, prefab);
    } catch (const lw::ContentError&) {
    }
    return 0;
}
