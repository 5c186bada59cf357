// The room service's rules, apart from the network: peers say hello with a
// game version, meet in rooms of two, call procedures on each other and
// stream object state. Every packet is checked; a room's traffic only ever
// reaches its own players. The ENet host (enet_host.cpp) feeds it events.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rooms/room_wire.h"

namespace lw::rooms {

using PeerId = std::uint32_t;

struct ServerLimits {
    std::size_t maxRooms = 1000;
    std::size_t peersPerAddress = 8;
    std::size_t maxMessageBytes = 96 * 1024;
    double messagesPerSecond = 120;  // per peer, both channels together
    double messageBurst = 240;
    std::size_t badPacketsAllowed = 16;  // malformed or out of order, before the peer is dropped
};

// What the rules ask of the network.
class RoomTransport {
public:
    virtual ~RoomTransport() = default;
    virtual void Send(PeerId peer, std::uint8_t channel, std::string packet) = 0;
    virtual void Drop(PeerId peer) = 0;  // disconnect; no further events for it are expected
};

class RoomServer {
public:
    using LogLine = std::function<void(const std::string&)>;
    RoomServer(RoomTransport& transport, ServerLimits limits, LogLine log);
    ~RoomServer();

    // false refuses the connection (too many from its address).
    bool OnConnect(PeerId peer, const std::string& address);
    void OnPacket(PeerId peer, std::uint8_t channel, std::string_view packet, double nowSeconds);
    void OnDisconnect(PeerId peer);
    // Tells every peer that the service stops, then drops them.
    void Stop();

    std::size_t RoomCount() const { return rooms_.size(); }
    std::size_t PeerCount() const { return peers_.size(); }
    // Whether a room can still be created (the room limit is not reached).
    bool TakingRooms() const { return rooms_.size() < limits_.maxRooms; }

private:
    struct Peer;
    struct Room;

    void Handle(Peer& peer, const Message& m);
    void Bad(Peer& peer, const char* why);
    void Reply(Peer& peer, Message m);
    void SendTo(PeerId id, Message m);
    // To every player of the room but `from`.
    void SendToOthers(const Room& room, PeerId from, const Message& m);
    void Refuse(Peer& peer, RefusedOp op, RefusedReason reason);
    void CreateRoom(Peer& peer, const std::string& name);
    void JoinRoom(Peer& peer, Room& room);
    void LeaveRoom(Peer& peer, bool tellLeaver);
    void CallProcedure(Peer& peer, const Message& m);
    void Instantiate(Peer& peer, const Message& m);
    void WriteState(Peer& peer, const Message& m);
    Room* FindRoom(const std::string& version, const std::string& name);
    std::string UniqueRoomName();
    void DropPeer(Peer& peer, const char* why);

    RoomTransport& transport_;
    ServerLimits limits_;
    LogLine log_;
    std::map<PeerId, std::unique_ptr<Peer>> peers_;
    std::map<std::string, std::size_t> perAddress_;
    std::vector<std::unique_ptr<Room>> rooms_;  // in creation order: the room list and random joins follow it
    std::uint64_t roomsMade_ = 0;
};

}  // namespace lw::rooms
