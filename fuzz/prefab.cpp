// The template reader: any text either becomes a prefab that instantiates,
// or is refused with a ContentError naming the place; no other failure gets
// out. "Probe" stands for a behaviour type with typed parameters.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/prefab.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const bool registered = [] {
        lw::RegisterBehaviourType("Probe", [](lw::GameObject&, lw::JsonReader& params) {
            params.Number("speed", 1.0f);
            params.Text("clip", "");
            params.Integer("count", 0, 10, 0);
        });
        return true;
    }();
    (void)registered;
    try {
        const auto document = std::make_shared<const lw::JsonDocument>(
            lw::JsonDocument::Parse(std::string(reinterpret_cast<const char*>(bytes), size), "fuzz.json"));
        const lw::PrefabNode prefab = lw::ParsePrefab(document);
        lw::World world;
        lw::Instantiate(world, prefab);
    } catch (const lw::ContentError&) {
    }
    return 0;
}
