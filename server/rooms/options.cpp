// Command-line parsing; every option is listed in HelpText().
#include "server/rooms/options.h"

#include <string_view>

#include "engine/base/option_values.h"

namespace lw::rooms {

// Reads the arguments from left to right over the default settings, so a repeated option keeps its
// last value. Switches take one argument and all other options take two. The first error fills the
// message and discards everything read so far.
std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& error) {
    Options options;
    ServerLimits& limits = options.host.limits;
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        if (name == "--help" || name == "-h") {
            // Parsing goes on after help, so a later mistake is still reported as an error instead
            // of the text being shown.
            options.help = true;
            continue;
        }
        if (name == "--quiet") {
            options.host.log = false;
            continue;
        }
        if (name == "--agones") {
            options.agones = true;
            continue;
        }
        // Checked before the name is known, so an unknown option at the end of the line is
        // reported as missing its value.
        if (i + 1 >= argc) {
            error = "missing value after " + std::string(name);
            return std::nullopt;
        }
        // Steps over the value so the loop lands on the next option: in "--rate 60 --quiet" i goes
        // from 1 to 2 here and to 3 in the loop.
        const std::string_view value = argv[++i];
        bool ok = true;
        if (name == "--listen") {
            ok = ReadHostPort(value, options.host.host, options.host.port);
        } else if (name == "--max-peers") {
            ok = ReadWholeNumber(value, options.host.maxPeers) && options.host.maxPeers > 0 && options.host.maxPeers <= 4095;
        } else if (name == "--max-rooms") {
            ok = ReadWholeNumber(value, limits.maxRooms);
        } else if (name == "--peers-per-address") {
            // At least one, because OnConnect refuses an address once its count reaches the limit,
            // and with zero nobody could connect.
            ok = ReadWholeNumber(value, limits.peersPerAddress) && limits.peersPerAddress > 0;
        } else if (name == "--max-message") {
            ok = ReadWholeNumber(value, limits.maxMessageBytes) && limits.maxMessageBytes >= 1024;
        } else if (name == "--rate") {
            ok = ReadWholeNumber(value, limits.messagesPerSecond) && limits.messagesPerSecond > 0;
        } else if (name == "--burst") {
            // Each packet costs one token and the burst is the most a peer can hold, so less than
            // 1 would drop every player at the first packet.
            ok = ReadWholeNumber(value, limits.messageBurst) && limits.messageBurst >= 1;
        } else {
            error = "unknown option " + std::string(name) + " (see --help)";
            return std::nullopt;
        }
        if (!ok) {
            error = "bad value for " + std::string(name) + ": " + std::string(value);
            return std::nullopt;
        }
    }
    return options;
}

std::string HelpText() {
    // The defaults are written out by hand here and must be changed together with those in the
    // settings structs.
    return R"(laneway-rooms: the room service for two-player races (ENet, UDP)

  --listen HOST:PORT        address to serve (default 127.0.0.1:5055; port 0 picks a free one)
  --max-peers N             connected players at once (default 4000, at most 4095 per ENet host)
  --max-rooms N             rooms at once; past it new rooms are refused (default 1000)
  --peers-per-address N     connections from one address (default 8)
  --max-message BYTES       largest message accepted (default 98304)
  --rate N                  messages per second per player (default 120)
  --burst N                 messages a player may send at once above the rate (default 240)
  --agones                  report Ready, Health and Shutdown to the Agones SDK sidecar
                            (http://127.0.0.1:$AGONES_SDK_HTTP_PORT, default port 9358)
  --quiet                   no log lines
  --help                    this text

One log line per room event goes to stderr. SIGTERM or SIGINT tells every
player that the service stops, then exits.
)";
}

}  // namespace lw::rooms
