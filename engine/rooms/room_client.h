// What the game asks of a realtime room service: connect with a game
// version, meet in rooms of two, call procedures on the other player and
// stream object state. Serviced once per frame on the main thread, so every
// callback arrives between frames. EnetRoomClient talks to laneway-rooms;
// tests use FakeRoomClient.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/rooms/room_wire.h"

namespace lw::rooms {

// A procedure call from another player (or from this one, for Target::All).
struct Procedure {
    std::uint32_t sender = 0;
    std::uint32_t viewId = 0;
    std::string method;
    std::vector<Argument> arguments;
};

class RoomListener {
public:
    virtual ~RoomListener() = default;
    virtual void OnCreatedRoom() {}
    virtual void OnJoinedRoom() {}
    virtual void OnLeftRoom() {}
    virtual void OnRandomJoinFailed() {}
    virtual void OnJoinFailed(RefusedReason) {}
    virtual void OnCreateFailed(RefusedReason) {}
    virtual void OnOtherPlayerJoined(const PlayerInfo&) {}
    virtual void OnOtherPlayerLeft(std::uint32_t /*player*/) {}
    virtual void OnDisconnected() {}
    virtual void OnProcedure(const Procedure&) {}
    virtual void OnInstantiated(std::uint32_t /*objectId*/, const std::string& /*templateName*/, std::uint32_t /*owner*/) {}
    virtual void OnState(std::uint32_t /*objectId*/, const std::string& /*bytes*/) {}
};

class RoomClient {
public:
    virtual ~RoomClient() = default;

    virtual void SetListener(RoomListener* listener) = 0;
    // Starts connecting to "HOST:PORT"; false when the request cannot be made.
    virtual bool Connect(const std::string& address, const std::string& gameVersion, const std::string& playerName) = 0;
    virtual void Disconnect() = 0;
    // Pumps the network and delivers callbacks; once per frame.
    virtual void Service() = 0;

    virtual bool IsConnected() const = 0;  // greeted by the service
    virtual bool InLobby() const = 0;      // connected and in no room
    virtual bool InRoom() const = 0;
    virtual bool IsMaster() const = 0;
    virtual std::uint32_t OwnId() const = 0;

    // Each returns whether the request could be sent; the outcome is a callback.
    virtual bool JoinRandomRoom() = 0;
    virtual bool CreateRoom(const std::string& name) = 0;
    virtual bool JoinRoom(const std::string& name) = 0;
    virtual bool LeaveRoom() = 0;
    virtual void CloseRoom() = 0;  // the master stops further joins

    // The last list the service sent; RequestRoomList asks for a fresh one.
    virtual void RequestRoomList() = 0;
    virtual const std::vector<RoomInfo>& RoomList() const = 0;
    virtual const std::string& RoomName() const = 0;
    virtual const std::vector<PlayerInfo>& Players() const = 0;  // joining order; the first is the master

    virtual bool Call(Target target, std::uint32_t viewId, const std::string& method, std::vector<Argument> arguments) = 0;
    // Announces a new object owned by this player; returns its id (0 when not in a room).
    virtual std::uint32_t Instantiate(const std::string& templateName) = 0;
    virtual bool WriteState(std::uint32_t objectId, std::string bytes) = 0;

    virtual int RoundTripMilliseconds() const = 0;
};

std::unique_ptr<RoomClient> MakeEnetRoomClient();

}  // namespace lw::rooms
