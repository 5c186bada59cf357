// laneway-rooms: the room service executable. Serves until SIGTERM or SIGINT.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "server/rooms/agones_sdk.h"
#include "server/rooms/enet_host.h"
#include "server/rooms/options.h"

namespace {
// Runs the room host from the command line until a signal sets this flag, which the handler writes
// and Run polls. The exit code is 2 for bad options, 1 for an exception and 0 otherwise, help
// included.
std::atomic<bool> stopRequested{false};
void RequestStop(int) { stopRequested = true; }
}  // namespace

int main(int argc, char** argv) {
    using namespace lw::rooms;
    std::string error;
    const auto options = ParseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "laneway-rooms: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }
    std::signal(SIGTERM, RequestStop);
    std::signal(SIGINT, RequestStop);
    try {
        // The host comes first so that its socket is bound before Ready is reported. Destruction
        // runs in reverse, so the Agones shutdown call is made while the host still exists.
        EnetRoomHost host(options->host);
        std::unique_ptr<AgonesSdk> agones;
        if (options->agones) agones = std::make_unique<AgonesSdk>(AgonesSdk::DefaultBase());
        std::fprintf(stderr, "laneway-rooms: listening on %s:%u\n", options->host.host.c_str(), host.Port());
        if (agones) agones->Ready();
        host.Run(stopRequested);
        std::fprintf(stderr, "laneway-rooms: stopped\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "laneway-rooms: %s\n", e.what());
        return 1;
    }
    return 0;
}
