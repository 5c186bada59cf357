// The room protocol decoder: any packet decodes or is refused without harm,
// and a packet it accepts is the exact encoding of what it decoded, so the
// client and the server never read one packet two ways.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/rooms/room_wire.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view packet(reinterpret_cast<const char*>(bytes), size);
    const auto message = lw::rooms::Decode(packet);
    if (message && lw::rooms::Encode(*message) != packet) std::abort();
    return 0;
}
