// A room client for tests: it records what the game asks and lets the test
// play the service's side (connect, meet a player, deliver a procedure).
#pragma once

#include "engine/rooms/room_client.h"

namespace lw::rooms {

// Keeps requests, procedure calls and state writes in public lists for a test to inspect, and
// holds the connection and room state the game queries. Inline request methods pair a state check
// with a text and hand both to Ask, which records permitted requests. State moves when the test
// calls a service-side method, which runs its listener callbacks immediately instead of waiting
// for Service.
class FakeRoomClient final : public RoomClient {
public:
    // The arguments of one accepted Call, kept as separate values so tests can compare them
    // without parsing text.
    struct SentCall {
        Target target;
        std::uint32_t viewId;
        std::string method;
        std::vector<Argument> arguments;
    };

    // What the game asked for, in order.
    std::vector<std::string> requests;  // "connect", "create NAME", "join NAME", "random", "leave", "close", ...
    // Calls made outside a room or while acceptRequests is false are not added.
    std::vector<SentCall> calls;
    // Object id and bytes of accepted writes, in order.
    std::vector<std::pair<std::uint32_t, std::string>> stateWrites;
    // Returned unchanged by RoundTripMilliseconds; a test may set it to imitate another delay.
    int roundTrip = 40;
    bool acceptRequests = true;  // false: every request reports that it could not be sent

    // The service's side.
    void ServiceConnects(std::uint32_t ownId);
    void ServiceCreatesRoom(const std::string& name);
    void ServiceJoinsRoom(const std::string& name, std::vector<PlayerInfo> players);
    void ServiceFailsRandomJoin();
    void OtherPlayerJoins(const PlayerInfo& player);
    void OtherPlayerLeaves();
    void ServiceLeavesRoom();
    void ServiceDrops();
    void DeliverProcedure(const Procedure& procedure);
    void DeliverInstantiated(std::uint32_t objectId, const std::string& templateName, std::uint32_t owner);
    void DeliverState(std::uint32_t objectId, const std::string& bytes);
    // Replaces the list without a callback; RequestRoomList merely records "list" and does not
    // alter it.
    void SetRoomList(std::vector<RoomInfo> rooms) { rooms_ = std::move(rooms); }

    // Null falls back to silent_, so service-side methods can call listener_ unchecked.
    void SetListener(RoomListener* listener) override { listener_ = listener ? listener : &silent_; }
    bool Connect(const std::string& address, const std::string& gameVersion, const std::string& playerName) override;
    void Disconnect() override;
    // Nothing to pump, since callbacks run inside the test's own calls.
    void Service() override {}
    bool IsConnected() const override { return connected_; }
    bool InLobby() const override { return connected_ && !inRoom_; }
    bool InRoom() const override { return connected_ && inRoom_; }
    // Holds when this player is first in the list, so OtherPlayerLeaves can pass the role on: with
    // players 2 and 1, player 1 is master after 2 goes.
    bool IsMaster() const override { return InRoom() && !players_.empty() && players_.front().id == ownId_; }
    std::uint32_t OwnId() const override { return ownId_; }
    // Stays in the lobby after recording "random"; the test answers with ServiceJoinsRoom or
    // ServiceFailsRandomJoin.
    bool JoinRandomRoom() override { return Ask(InLobby(), "random"); }
    bool CreateRoom(const std::string& name) override { return Ask(InLobby(), "create " + name); }
    bool JoinRoom(const std::string& name) override { return Ask(InLobby(), "join " + name); }
    bool LeaveRoom() override { return Ask(InRoom(), "leave"); }
    void CloseRoom() override { Ask(IsMaster(), "close"); }
    void RequestRoomList() override { Ask(connected_, "list"); }
    const std::vector<RoomInfo>& RoomList() const override { return rooms_; }
    const std::string& RoomName() const override { return roomName_; }
    const std::vector<PlayerInfo>& Players() const override { return players_; }
    bool Call(Target target, std::uint32_t viewId, const std::string& method, std::vector<Argument> arguments) override;
    std::uint32_t Instantiate(const std::string& templateName) override;
    bool WriteState(std::uint32_t objectId, std::string bytes) override;
    int RoundTripMilliseconds() const override { return roundTrip; }

    std::string playerName;
    std::string gameVersion;

private:
    // Returns false and records nothing if the state forbids the request or acceptRequests is off.
    bool Ask(bool allowed, std::string request);

    RoomListener silent_;
    RoomListener* listener_ = &silent_;
    bool connected_ = false;
    bool inRoom_ = false;
    std::uint32_t ownId_ = 0;
    // Counts accepted Instantiate calls and is never reset, so ids keep rising across rooms.
    std::uint32_t objectsMade_ = 0;
    std::string roomName_;
    std::vector<PlayerInfo> players_;
    std::vector<RoomInfo> rooms_;
};

}  // namespace lw::rooms
