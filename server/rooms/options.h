// laneway-rooms' command line.
#pragma once

#include <optional>
#include <string>

#include "server/rooms/enet_host.h"

namespace lw::rooms {

// Carries the parsed command line: settings handed to the host, and two switches main acts on
// itself.
struct Options {
    HostSettings host;
    bool agones = false;
    bool help = false;
};

std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& error);
std::string HelpText();

}  // namespace lw::rooms
