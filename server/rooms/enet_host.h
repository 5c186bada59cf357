// Runs the room rules on an ENet host: one thread, events in, packets out.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "server/rooms/room_server.h"

namespace lw::rooms {

struct HostSettings {
    std::string host = "127.0.0.1";
    std::uint16_t port = 5055;  // 0: any free port
    std::size_t maxPeers = 4000;  // an ENet host holds at most 4095
    ServerLimits limits;
    bool log = true;
};

class EnetRoomHost {
public:
    explicit EnetRoomHost(const HostSettings& settings);  // throws when the address cannot be bound
    ~EnetRoomHost();
    EnetRoomHost(const EnetRoomHost&) = delete;
    EnetRoomHost& operator=(const EnetRoomHost&) = delete;

    std::uint16_t Port() const;
    const RoomServer& Rules() const;
    // Serves until `stop` is set, then tells every peer and closes.
    void Run(const std::atomic<bool>& stop);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lw::rooms
