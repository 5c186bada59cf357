// The track's line readers: the input is a chunk file, then after a NUL byte
// a scene list over that chunk. Each either reads or is refused with a
// ContentError naming the line; no other failure gets out.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "game/track/chunk_content.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view data(reinterpret_cast<const char*>(bytes), size);
    const std::size_t split = data.find('\0');
    try {
        lw::ChunkTemplate chunk = lw::ParseChunk(data.substr(0, split), "fuzz.chunk");
        if (split == std::string_view::npos) return 0;
        std::vector<lw::ChunkTemplate> chunks;
        chunks.push_back(std::move(chunk));
        lw::ParseScenes(data.substr(split + 1), "scenes.txt", std::move(chunks));
    } catch (const lw::ContentError&) {
    }
    return 0;
}
