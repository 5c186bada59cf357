// The test room client: requests are recorded, the test answers them.
#include "engine/rooms/fake_room_client.h"

#include <algorithm>

namespace lw::rooms {

// Stands in for the service in tests by recording requests and changing state when the test says
// so. Game-side requests pass through Ask, or through similar checks in Call and WriteState, and
// leave connection and room state alone. The Service, OtherPlayer and Deliver methods then play
// the answer, updating state before calling the listener directly. ServiceConnects has to come
// before a room is entered, because InRoom needs both flags.
bool FakeRoomClient::Ask(bool allowed, std::string request) {
    if (!allowed || !acceptRequests) return false;
    requests.push_back(std::move(request));
    return true;
}

bool FakeRoomClient::Connect(const std::string&, const std::string& version, const std::string& name) {
    // Stored before Ask, so a test can read both even when the request is refused.
    gameVersion = version;
    playerName = name;
    return Ask(true, "connect");
}

void FakeRoomClient::Disconnect() { Ask(connected_, "disconnect"); }

// Makes no callback, as RoomListener has none for connecting; the game notices through
// IsConnected.
void FakeRoomClient::ServiceConnects(std::uint32_t ownId) {
    connected_ = true;
    ownId_ = ownId;
}

void FakeRoomClient::ServiceCreatesRoom(const std::string& name) {
    inRoom_ = true;
    roomName_ = name;
    // The creator is alone and first, hence master. ownId_ must already be set by ServiceConnects.
    players_ = {{ownId_, playerName}};
    listener_->OnCreatedRoom();
    listener_->OnJoinedRoom();
}

void FakeRoomClient::ServiceJoinsRoom(const std::string& name, std::vector<PlayerInfo> players) {
    inRoom_ = true;
    roomName_ = name;
    // The order given decides IsMaster: put this player first to make it master.
    players_ = std::move(players);
    listener_->OnJoinedRoom();
}

void FakeRoomClient::ServiceFailsRandomJoin() { listener_->OnRandomJoinFailed(); }

void FakeRoomClient::OtherPlayerJoins(const PlayerInfo& player) {
    players_.push_back(player);
    listener_->OnOtherPlayerJoined(player);
}

void FakeRoomClient::OtherPlayerLeaves() {
    const auto other = std::find_if(players_.begin(), players_.end(), [&](const PlayerInfo& p) { return p.id != ownId_; });
    if (other == players_.end()) return;
    // Copied out first because erase invalidates the iterator.
    const std::uint32_t id = other->id;
    players_.erase(other);
    listener_->OnOtherPlayerLeft(id);
}

void FakeRoomClient::ServiceLeavesRoom() {
    inRoom_ = false;
    roomName_.clear();
    players_.clear();
    listener_->OnLeftRoom();
}

void FakeRoomClient::ServiceDrops() {
    connected_ = false;
    inRoom_ = false;
    roomName_.clear();
    players_.clear();
    listener_->OnDisconnected();
}

void FakeRoomClient::DeliverProcedure(const Procedure& procedure) { listener_->OnProcedure(procedure); }

void FakeRoomClient::DeliverInstantiated(std::uint32_t objectId, const std::string& templateName, std::uint32_t owner) {
    listener_->OnInstantiated(objectId, templateName, owner);
}

void FakeRoomClient::DeliverState(std::uint32_t objectId, const std::string& bytes) { listener_->OnState(objectId, bytes); }

bool FakeRoomClient::Call(Target target, std::uint32_t viewId, const std::string& method, std::vector<Argument> arguments) {
    if (!InRoom() || !acceptRequests) return false;
    calls.push_back({target, viewId, method, std::move(arguments)});
    return true;
}

std::uint32_t FakeRoomClient::Instantiate(const std::string& templateName) {
    // A refused request returns before the counter moves. For player 1 the second accepted object
    // gets 0x00010002, or 65538.
    if (!Ask(InRoom(), "instantiate " + templateName)) return 0;
    return ((ownId_ & 0xFFFF) << 16) | (++objectsMade_ & 0xFFFF);
}

bool FakeRoomClient::WriteState(std::uint32_t objectId, std::string bytes) {
    // Recorded apart from requests, so frequent state writes don't clutter that list.
    if (!InRoom() || !acceptRequests) return false;
    stateWrites.emplace_back(objectId, std::move(bytes));
    return true;
}

}  // namespace lw::rooms
