// The room client over ENet: one peer, a control and a state channel, both
// reliable and ordered. Packets the service did not send in order, or that
// do not match their layout, are ignored.
#include <enet/enet.h>

#include <algorithm>
#include <charconv>

#include "engine/rooms/room_client.h"

namespace lw::rooms {
namespace {

// Runs a room session over one ENet connection: requests become encoded messages, and incoming
// packets become stored state and listener callbacks. Connect parses the address and starts the
// attempt, but progress happens inside Service, which must be called repeatedly. ENet's connect
// event sends Hello, the service's Welcome sets connected_, and Created or Joined then sets
// inRoom_; request methods test these flags before sending. Outgoing messages go through Send,
// which numbers them per channel, and incoming ones through Receive, which checks the number
// before Handle updates the state and calls the listener. Lost resets the session so that Connect
// can be used again.
bool ParseAddress(const std::string& text, ENetAddress& address) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    const std::string host = text.substr(0, colon);
    std::uint16_t port = 0;
    const char* begin = text.data() + colon + 1;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(begin, end, port);
    if (ec != std::errc() || stop != end || port == 0) return false;
    if (enet_address_set_host_ip(&address, host.c_str()) != 0 && enet_address_set_host(&address, host.c_str()) != 0) {
        return false;
    }
    address.port = port;
    return true;
}

// Owns the ENet host and, through it, the peer. Requests don't change the room state themselves;
// it changes when Handle sees the service's answer or when Lost runs.
class EnetRoomClient final : public RoomClient {
public:
    // The result is kept because a constructor can't report it: Connect refuses to start without
    // ENet, and the destructor calls enet_deinitialize only after a successful initialize.
    EnetRoomClient() { initialised_ = enet_initialize() == 0; }
    ~EnetRoomClient() override {
        if (host_) {
            // The immediate form sends the notice at once and raises no event, since no Service
            // call will follow. It has to come before enet_host_destroy, which frees the peer's
            // memory. The listener is not told.
            if (peer_) enet_peer_disconnect_now(peer_, 0);
            enet_host_destroy(host_);
        }
        if (initialised_) enet_deinitialize();
    }

    // Null selects silent_, whose callbacks do nothing, so listener_ can be called without a
    // check. The listener is not owned and must stay alive until it is replaced or the client is
    // gone.
    void SetListener(RoomListener* listener) override { listener_ = listener ? listener : &silent_; }

    bool Connect(const std::string& address, const std::string& gameVersion, const std::string& playerName) override {
        // One connection at a time: peer_ stays set until Lost clears it, so a second Connect
        // before then returns false and leaves the running session alone.
        if (!initialised_ || peer_) return false;
        ENetAddress target{};
        if (!ParseAddress(address, target)) return false;
        // No bind address, one outgoing peer and no bandwidth limits. The host is kept after a
        // disconnect and reused by the next Connect.
        if (!host_) host_ = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
        if (!host_) return false;
        // This only begins the handshake. True from Connect means an attempt is under way; its
        // outcome arrives through Service.
        peer_ = enet_host_connect(host_, &target, kChannelCount, 0);
        if (!peer_) return false;
        // Kept for the connect event, which builds Hello from them later; name_ also fills the
        // player list when a room is created.
        version_ = gameVersion;
        name_ = playerName;
        // Numbering belongs to one connection. If expected_ kept its value from the last session,
        // say 8, the new session's first packet, numbered 1, would be dropped.
        sent_[0] = sent_[1] = 0;
        expected_[0] = expected_[1] = 1;
        return true;
    }

    void Disconnect() override {
        // On an established connection this starts an orderly close. peer_ remains set until the
        // disconnect event reaches Lost, so Service must keep running for OnDisconnected to
        // arrive.
        if (peer_) enet_peer_disconnect(peer_, 0);
    }

    void Service() override {
        if (!host_) return;
        ENetEvent event;
        // A timeout of 0 never waits, so the loop handles what is ready and returns to the frame.
        // A result of 0 means no event and a negative one an error; both end it.
        while (host_ && enet_host_service(host_, &event, 0) > 0) {
            switch (event.type) {
                // The transport is up, but the service has not accepted this player yet.
                // connected_ stays false until Welcome, which keeps lobby requests from going out
                // before Hello.
                case ENET_EVENT_TYPE_CONNECT: {
                    Message hello;
                    hello.type = MessageType::Hello;
                    hello.text = version_;
                    hello.name = name_;
                    Send(std::move(hello));
                    break;
                }
                case ENET_EVENT_TYPE_RECEIVE:
                    // The view points into ENet's packet, so Receive must be done with it before
                    // the destroy below. Decode copies strings into the Message, so nothing handed
                    // on refers to the packet.
                    Receive(event.channelID, std::string_view(reinterpret_cast<const char*>(event.packet->data),
                                                              event.packet->dataLength));
                    enet_packet_destroy(event.packet);
                    break;
                case ENET_EVENT_TYPE_DISCONNECT: Lost(); break;
                case ENET_EVENT_TYPE_NONE: break;
            }
        }
    }

    bool IsConnected() const override { return connected_; }
    bool InLobby() const override { return connected_ && !inRoom_; }
    bool InRoom() const override { return connected_ && inRoom_; }
    // The role follows from list order, not from the master id in Joined or PlayerLeft. With
    // players 3 and 7, player 7 becomes master once 3 is erased and 7 moves to the front.
    bool IsMaster() const override { return InRoom() && !players_.empty() && players_.front().id == ownId_; }
    std::uint32_t OwnId() const override { return ownId_; }

    // Sending doesn't leave the lobby: InLobby stays true until the service answers, so a second
    // request made meanwhile is sent too.
    bool JoinRandomRoom() override { return InLobby() && SendPlain(MessageType::JoinRandom); }
    bool CreateRoom(const std::string& name) override { return InLobby() && SendNamed(MessageType::CreateRoom, name); }
    bool JoinRoom(const std::string& name) override { return InLobby() && SendNamed(MessageType::JoinRoom, name); }
    // The room stays current until the service confirms with Left, which clears it and calls
    // OnLeftRoom.
    bool LeaveRoom() override { return InRoom() && SendPlain(MessageType::LeaveRoom); }
    void CloseRoom() override {
        if (IsMaster()) SendPlain(MessageType::CloseRoom);
    }

    void RequestRoomList() override {
        if (connected_) SendPlain(MessageType::ListRooms);
    }
    // Refers to the stored list itself, which changes when a new list arrives during Service and
    // empties on disconnect.
    const std::vector<RoomInfo>& RoomList() const override { return rooms_; }
    const std::string& RoomName() const override { return roomName_; }
    const std::vector<PlayerInfo>& Players() const override { return players_; }

    bool Call(Target target, std::uint32_t viewId, const std::string& method, std::vector<Argument> arguments) override {
        if (!InRoom()) return false;
        Message call;
        call.type = MessageType::CallProcedure;
        call.target = target;
        call.viewId = viewId;
        call.method = method;
        call.arguments = std::move(arguments);
        return Send(std::move(call));
    }

    std::uint32_t Instantiate(const std::string& templateName) override {
        if (!InRoom()) return 0;
        Message made;
        made.type = MessageType::Instantiate;
        // The upper half is the low 16 bits of the player's id and the lower half a running count,
        // so players number objects without asking the service. Player 3's first object is
        // 0x00030001, or 196609.
        made.id = ((ownId_ & 0xFFFF) << 16) | (++objectsMade_ & 0xFFFF);
        made.text = templateName;
        const std::uint32_t id = made.id;
        // 0 also stands for a failed send, so a caller should test for it before using the id.
        return Send(std::move(made)) ? id : 0;
    }

    bool WriteState(std::uint32_t objectId, std::string bytes) override {
        if (!InRoom()) return false;
        Message state;
        state.type = MessageType::WriteState;
        state.id = objectId;
        state.bytes = std::move(bytes);
        return Send(std::move(state));
    }

    // ENet's running estimate for the peer, not a fresh measurement; 0 when there is no peer.
    int RoundTripMilliseconds() const override { return peer_ ? static_cast<int>(peer_->roundTripTime) : 0; }

private:
    bool SendPlain(MessageType type) {
        Message m;
        m.type = type;
        return Send(std::move(m));
    }

    bool SendNamed(MessageType type, const std::string& name) {
        Message m;
        m.type = type;
        m.text = name;
        return Send(std::move(m));
    }

    // Takes its own copy because it stamps the sequence number. True means ENet queued the packet,
    // not that the service received or accepted it.
    bool Send(Message m) {
        if (!peer_) return false;
        // ENet keeps order within a channel but not between channels, so a delayed state packet
        // doesn't hold up calls and room requests. Nor is state ordered against control messages
        // sent around it.
        const std::uint8_t channel = m.type == MessageType::WriteState ? kStateChannel : kControlChannel;
        // Incremented before use, so the first packet on a channel carries 1, the same start
        // expected_ uses for incoming ones.
        m.sequence = ++sent_[channel];
        const std::string packet = Encode(m);
        // ENet copies the bytes here, so the local string may go away before the packet is
        // transmitted.
        ENetPacket* p = enet_packet_create(packet.data(), packet.size(), ENET_PACKET_FLAG_RELIABLE);
        // A successful send hands the packet to ENet, which frees it later. On failure it still
        // belongs to this method.
        if (enet_peer_send(peer_, channel, p) != 0) {
            enet_packet_destroy(p);
            return false;
        }
        return true;
    }

    void Receive(std::uint8_t channel, std::string_view packet) {
        // The channel indexes expected_, so it must be checked before the lookup below.
        if (channel >= kChannelCount) return;
        const auto m = Decode(packet);
        // Drops undecodable packets, message types that clients send, and numbers other than the
        // next one. With expected_ at 5, both 4 and 6 are dropped and 5 is still awaited.
        if (!m || IsClientMessage(m->type) || m->sequence != expected_[channel]) return;
        ++expected_[channel];
        Handle(*m);
    }

    // State is updated before the listener is called, so a callback that asks for InRoom, Players
    // or RoomName already sees the new situation.
    void Handle(const Message& m) {
        switch (m.type) {
            case MessageType::Welcome:
                connected_ = true;
                ownId_ = m.id;
                return;
            case MessageType::RoomList: rooms_ = m.rooms; return;
            case MessageType::Created:
                inRoom_ = true;
                roomName_ = m.text;
                // Created carries just the room name, so the list is started here with this player
                // alone, which also makes IsMaster true.
                players_ = {{ownId_, name_}};
                return listener_->OnCreatedRoom();
            case MessageType::Joined:
                inRoom_ = true;
                roomName_ = m.text;
                players_ = m.players;
                return listener_->OnJoinedRoom();
            case MessageType::Refused:
                if (m.refusedOp == RefusedOp::CreateRoom) return listener_->OnCreateFailed(m.reason);
                if (m.refusedOp == RefusedOp::JoinRoom) return listener_->OnJoinFailed(m.reason);
                // A refused Hello ends the connection; the listener hears of it as OnDisconnected
                // through Lost, without the reason.
                if (m.refusedOp == RefusedOp::Hello) Disconnect();
                return;
            case MessageType::RandomJoinFailed: return listener_->OnRandomJoinFailed();
            case MessageType::PlayerJoined:
                // Room messages that arrive outside a room, for instance after Left, must not add
                // to the cleared state or reach the listener.
                if (!inRoom_) return;
                players_.push_back({m.id, m.name});
                // The reference points into players_, so a listener that needs the player later
                // should copy it.
                return listener_->OnOtherPlayerJoined(players_.back());
            case MessageType::PlayerLeft:
                if (!inRoom_) return;
                // Erasing keeps the others in joining order, which IsMaster depends on. An unknown
                // id changes nothing in the list, yet the callback still runs.
                players_.erase(std::remove_if(players_.begin(), players_.end(),
                                              [&](const PlayerInfo& p) { return p.id == m.id; }),
                               players_.end());
                return listener_->OnOtherPlayerLeft(m.id);
            case MessageType::Left:
                ClearRoom();
                return listener_->OnLeftRoom();
            case MessageType::Procedure:
                if (!inRoom_) return;
                return listener_->OnProcedure({m.id, m.viewId, m.method, m.arguments});
            case MessageType::Instantiated:
                if (!inRoom_) return;
                return listener_->OnInstantiated(m.id, m.text, m.owner);
            case MessageType::State:
                if (!inRoom_) return;
                return listener_->OnState(m.id, m.bytes);
            case MessageType::ServerStopping: return;  // the disconnect follows
            default: return;
        }
    }

    // Shared by Left and Lost. The room list is kept here because leaving a room returns to the
    // lobby, where it still applies.
    void ClearRoom() {
        inRoom_ = false;
        roomName_.clear();
        players_.clear();
    }

    // Also a connection attempt that never got through: the caller learns it failed.
    void Lost() {
        const bool hadPeer = peer_ != nullptr;
        // Cleared before the callback so that a listener may call Connect again from
        // OnDisconnected.
        peer_ = nullptr;
        connected_ = false;
        ClearRoom();
        rooms_.clear();
        if (hadPeer) listener_->OnDisconnected();
    }

    bool initialised_ = false;
    ENetHost* host_ = nullptr;
    // Memory belongs to host_; set from a successful Connect until Lost.
    ENetPeer* peer_ = nullptr;
    RoomListener silent_;
    RoomListener* listener_ = &silent_;
    std::string version_, name_;
    bool connected_ = false;
    bool inRoom_ = false;
    std::uint32_t ownId_ = 0;
    // Not reset between rooms or connections, so numbering continues across them.
    std::uint32_t objectsMade_ = 0;
    std::uint32_t sent_[kChannelCount] = {0, 0};
    std::uint32_t expected_[kChannelCount] = {1, 1};
    std::string roomName_;
    std::vector<PlayerInfo> players_;
    std::vector<RoomInfo> rooms_;
};

}  // namespace

// A failed ENet start doesn't show here; it makes Connect return false.
std::unique_ptr<RoomClient> MakeEnetRoomClient() { return std::make_unique<EnetRoomClient>(); }

}  // namespace lw::rooms
