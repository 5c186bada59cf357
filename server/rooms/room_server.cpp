// The room rules: hello, rooms of two, procedures, instantiation, streaming.
#include "server/rooms/room_server.h"

#include <algorithm>

namespace lw::rooms {

namespace {
// Applies the room rules to peers known by id and answers through the transport. OnPacket is the
// gate: it checks rate, channel, size, form and sequence, then Handle acts on the message by type.
// Peers and rooms refer to each other, a peer by pointer to its room and a room by the ids of its
// players, so JoinRoom and LeaveRoom must change both sides. Misuse counts towards a drop through
// Bad, while a request that merely can't be met gets a Refused answer. A drop destroys the peer,
// so callers return right after it.
constexpr std::size_t kRoomSize = 2;
constexpr std::size_t kMaxNameLength = 32;

// Names are shown in lists and joined with ";" by the game: printable ASCII
// without spaces or ";".
bool ValidName(std::string_view name, bool allowEmpty) {
    if (name.empty()) return allowEmpty;
    if (name.size() > kMaxNameLength) return false;
    // Bytes from 0x80 up fail whether char is signed or not, as they are either negative or above
    // 0x7E.
    return std::all_of(name.begin(), name.end(), [](char c) { return c > 0x20 && c < 0x7F && c != ';'; });
}
}  // namespace

// One connection's state, from OnConnect to OnDisconnect. The room pointer is null outside a room.
struct RoomServer::Peer {
    PeerId id = 0;
    std::string address;
    bool greeted = false;
    std::string version;
    std::string name;
    Room* room = nullptr;
    std::uint32_t nextSequence[kChannelCount] = {1, 1};  // expected from the peer
    // Raised before use, so the first message sent on each channel has number 1, matching what is
    // expected from the peer.
    std::uint32_t sentSequence[kChannelCount] = {0, 0};
    double tokens = 0;
    // Negative until the first packet, which therefore finds the starting tokens without a refill.
    double lastRefill = -1;
    std::size_t badPackets = 0;
};

// A room exists only while it has players. It is held by pointer in the list, so the pointers in
// its peers stay valid when other rooms come and go.
struct RoomServer::Room {
    std::string name;
    std::string version;
    // Cleared by the master and not set again: a closed room takes nobody in and is not listed,
    // but its players carry on.
    bool open = true;
    std::vector<PeerId> players;            // joining order; the first is the master
    // Maps object id to the peer that claimed it. Entries go when that peer leaves, which frees
    // the ids for others.
    std::map<std::uint32_t, PeerId> owner;  // instantiated objects
};

RoomServer::RoomServer(RoomTransport& transport, ServerLimits limits, LogLine log)
    : transport_(transport), limits_(limits), log_(std::move(log)) {}

RoomServer::~RoomServer() = default;

bool RoomServer::OnConnect(PeerId id, const std::string& address) {
    if (peers_.count(id) != 0) return false;
    if (perAddress_[address] >= limits_.peersPerAddress) {
        log_("refused peer " + std::to_string(id) + ": too many connections from its address");
        return false;
    }
    ++perAddress_[address];
    auto peer = std::make_unique<Peer>();
    peer->id = id;
    peer->address = address;
    // Starts with a full allowance, so a new peer may send a burst at once.
    peer->tokens = limits_.messageBurst;
    peers_[id] = std::move(peer);
    return true;
}

void RoomServer::OnDisconnect(PeerId id) {
    const auto it = peers_.find(id);
    if (it == peers_.end()) return;
    Peer& peer = *it->second;
    // Must come before the peer is erased, since leaving still uses it. The leaver is not told,
    // because its connection is gone or going.
    if (peer.room) LeaveRoom(peer, false);
    // The entry is removed at zero so the map holds only addresses with a live connection.
    if (--perAddress_[peer.address] == 0) perAddress_.erase(peer.address);
    peers_.erase(it);
}

void RoomServer::DropPeer(Peer& peer, const char* why) {
    log_("dropped peer " + std::to_string(peer.id) + ": " + why);
    // The id is copied because OnDisconnect destroys the peer. It is called here directly, as the
    // transport forgets a dropped peer and reports no disconnect for it.
    const PeerId id = peer.id;
    transport_.Drop(id);
    OnDisconnect(id);
}

void RoomServer::Bad(Peer& peer, const char* why) {
    // The count is never reset, so it covers the whole connection. With an allowance of 3, the
    // fourth bad packet drops the peer.
    if (++peer.badPackets > limits_.badPacketsAllowed) DropPeer(peer, why);
}

void RoomServer::OnPacket(PeerId id, std::uint8_t channel, std::string_view packet, double now) {
    const auto it = peers_.find(id);
    if (it == peers_.end()) return;
    Peer& peer = *it->second;

    if (peer.lastRefill >= 0) {
        // Refills by elapsed time, capped at the burst. At 120 a second with a burst of 240, a
        // peer with 10 tokens that waits half a second has 70, and 69 after this packet.
        peer.tokens = std::min(limits_.messageBurst,
                               peer.tokens + (now - peer.lastRefill) * limits_.messagesPerSecond);
    }
    peer.lastRefill = now;
    // Flooding drops the peer at once, without the allowance for bad packets. Every packet is
    // charged before it is looked at, so malformed ones use up tokens too.
    if (peer.tokens < 1) return DropPeer(peer, "flooding");
    peer.tokens -= 1;

    // Must precede the sequence check, which uses the channel as an array index.
    if (channel >= kChannelCount) return Bad(peer, "unknown channel");
    if (packet.size() > limits_.maxMessageBytes) return Bad(peer, "oversized packets");
    const auto message = Decode(packet);
    if (!message || !IsClientMessage(message->type)) return Bad(peer, "malformed packets");
    const bool stateMessage = message->type == MessageType::WriteState;
    // True when just one of the two holds: state belongs on the state channel and everything else
    // must stay off it.
    if (stateMessage != (channel == kStateChannel)) return Bad(peer, "messages on the wrong channel");
    // Only a match moves the counter. When 5 is expected and 6 arrives, 6 is rejected and 5 is
    // still expected.
    if (message->sequence != peer.nextSequence[channel]) return Bad(peer, "packets out of order");
    ++peer.nextSequence[channel];
    if (!peer.greeted && message->type != MessageType::Hello) return Bad(peer, "messages before hello");
    Handle(peer, *message);
}

void RoomServer::Handle(Peer& peer, const Message& m) {
    switch (m.type) {
        case MessageType::Hello: {
            if (peer.greeted) return Bad(peer, "a second hello");
            // A refused hello leaves the peer ungreeted, so it may send another one; only a hello
            // after a successful one is bad. An empty version counts as a mismatch.
            if (m.text.empty()) return Refuse(peer, RefusedOp::Hello, RefusedReason::VersionMismatch);
            if (!ValidName(m.name, true)) return Refuse(peer, RefusedOp::Hello, RefusedReason::BadName);
            peer.greeted = true;
            peer.version = m.text;
            peer.name = m.name;
            Message welcome;
            welcome.type = MessageType::Welcome;
            welcome.id = peer.id;
            return Reply(peer, std::move(welcome));
        }
        case MessageType::ListRooms: {
            Message list;
            list.type = MessageType::RoomList;
            for (const auto& room : rooms_) {
                // Peers see only rooms of their own version. Full rooms are still listed, with
                // their player count.
                if (room->version != peer.version || !room->open) continue;
                // Tested after the filter, so hidden rooms don't use up places in the list.
                if (list.rooms.size() == kMaxListedRooms) break;
                list.rooms.push_back({room->name, static_cast<std::uint8_t>(room->players.size()),
                                      static_cast<std::uint8_t>(kRoomSize)});
            }
            return Reply(peer, std::move(list));
        }
        case MessageType::CreateRoom: return CreateRoom(peer, m.text);
        case MessageType::JoinRoom: {
            // The order of the checks decides which reason is given: a room both closed and full
            // is reported as closed.
            if (peer.room) return Refuse(peer, RefusedOp::JoinRoom, RefusedReason::WrongState);
            Room* room = FindRoom(peer.version, m.text);
            if (!room) return Refuse(peer, RefusedOp::JoinRoom, RefusedReason::NoSuchRoom);
            if (!room->open) return Refuse(peer, RefusedOp::JoinRoom, RefusedReason::RoomClosed);
            if (room->players.size() >= kRoomSize) return Refuse(peer, RefusedOp::JoinRoom, RefusedReason::RoomFull);
            return JoinRoom(peer, *room);
        }
        case MessageType::JoinRandom: {
            // Takes the first fitting room in list order. A peer already in a room gets the same
            // failure answer as one for whom no room fits.
            if (!peer.room) {
                for (auto& room : rooms_) {
                    if (room->version == peer.version && room->open && room->players.size() < kRoomSize) {
                        return JoinRoom(peer, *room);
                    }
                }
            }
            Message failed;
            failed.type = MessageType::RandomJoinFailed;
            return Reply(peer, std::move(failed));
        }
        case MessageType::LeaveRoom:
            // Leaving without a room is ignored and not counted as bad, as is closing a room by
            // anyone but its master.
            if (peer.room) LeaveRoom(peer, true);
            return;
        case MessageType::CloseRoom:
            if (peer.room && peer.room->players.front() == peer.id && peer.room->open) {
                peer.room->open = false;
                log_("room " + peer.room->name + " closed");
            }
            return;
        case MessageType::CallProcedure: return CallProcedure(peer, m);
        case MessageType::Instantiate: return Instantiate(peer, m);
        case MessageType::WriteState: return WriteState(peer, m);
        default: return Bad(peer, "server messages from a client");
    }
}

void RoomServer::Reply(Peer& peer, Message m) { SendTo(peer.id, std::move(m)); }

void RoomServer::SendTo(PeerId id, Message m) {
    const auto it = peers_.find(id);
    if (it == peers_.end()) return;
    const auto channel = m.type == MessageType::State ? kStateChannel : kControlChannel;
    // The message is taken by value, so each receiver's copy gets that receiver's own number for
    // the channel.
    m.sequence = ++it->second->sentSequence[channel];
    transport_.Send(id, channel, Encode(m));
}

void RoomServer::SendToOthers(const Room& room, PeerId from, const Message& m) {
    for (PeerId id : room.players) {
        if (id != from) SendTo(id, m);
    }
}

void RoomServer::Refuse(Peer& peer, RefusedOp op, RefusedReason reason) {
    Message refused;
    refused.type = MessageType::Refused;
    refused.refusedOp = op;
    refused.reason = reason;
    Reply(peer, std::move(refused));
}

RoomServer::Room* RoomServer::FindRoom(const std::string& version, const std::string& name) {
    for (auto& room : rooms_) {
        if (room->version == version && room->name == name) return room.get();
    }
    return nullptr;
}

std::string RoomServer::UniqueRoomName() {
    for (;;) {
        // The counter only goes up, and names already in use are passed over: if a player has made
        // "Room5", the next one is "Room6". Rooms of all versions are compared.
        std::string name = "Room" + std::to_string(++roomsMade_);
        bool taken = false;
        for (const auto& room : rooms_) taken = taken || room->name == name;
        if (!taken) return name;
    }
}

void RoomServer::CreateRoom(Peer& peer, const std::string& requested) {
    if (peer.room) return Refuse(peer, RefusedOp::CreateRoom, RefusedReason::WrongState);
    if (!ValidName(requested, true)) return Refuse(peer, RefusedOp::CreateRoom, RefusedReason::BadName);
    if (!TakingRooms()) return Refuse(peer, RefusedOp::CreateRoom, RefusedReason::RoomLimit);
    const std::string name = requested.empty() ? UniqueRoomName() : requested;
    // Names need to be unique only within a version, as FindRoom compares both.
    if (FindRoom(peer.version, name)) return Refuse(peer, RefusedOp::CreateRoom, RefusedReason::NameTaken);
    auto room = std::make_unique<Room>();
    room->name = name;
    room->version = peer.version;
    // Taken before the pointer is moved into the list; the room itself stays where it is.
    Room& made = *room;
    rooms_.push_back(std::move(room));
    log_("room " + name + " created by " + peer.name);
    Message created;
    created.type = MessageType::Created;
    created.text = name;
    Reply(peer, std::move(created));
    // The creator gets Created and then Joined, and becomes master as the first player.
    JoinRoom(peer, made);
}

void RoomServer::JoinRoom(Peer& peer, Room& room) {
    // Added before the answer is built, so the newcomer is in its own player list and front()
    // exists even in a new room.
    room.players.push_back(peer.id);
    peer.room = &room;
    log_(peer.name + " joined room " + room.name);
    Message joined;
    joined.type = MessageType::Joined;
    joined.text = room.name;
    joined.master = room.players.front();
    // The lookup throws for an unknown id, so a peer must leave its room before it is removed from
    // peers_.
    for (PeerId id : room.players) joined.players.push_back({id, peers_.at(id)->name});
    Reply(peer, std::move(joined));
    Message arrived;
    arrived.type = MessageType::PlayerJoined;
    arrived.id = peer.id;
    arrived.name = peer.name;
    SendToOthers(room, peer.id, arrived);
}

void RoomServer::LeaveRoom(Peer& peer, bool tellLeaver) {
    Room& room = *peer.room;
    // Both sides of the link are cut before anything is sent, so the remaining players are
    // messaged without the leaver.
    peer.room = nullptr;
    room.players.erase(std::remove(room.players.begin(), room.players.end(), peer.id), room.players.end());
    for (auto it = room.owner.begin(); it != room.owner.end();) {
        it = it->second == peer.id ? room.owner.erase(it) : std::next(it);
    }
    log_(peer.name + " left room " + room.name);
    if (tellLeaver) {
        Message left;
        left.type = MessageType::Left;
        Reply(peer, std::move(left));
    }
    if (room.players.empty()) {
        log_("room " + room.name + " removed");
        // This destroys the room, so neither the reference nor its name may be used afterwards.
        rooms_.erase(std::find_if(rooms_.begin(), rooms_.end(), [&](const auto& r) { return r.get() == &room; }));
        return;
    }
    Message gone;
    gone.type = MessageType::PlayerLeft;
    gone.id = peer.id;
    // The longest-staying player is master: when 3 leaves the room {3, 7}, 7 takes over. If the
    // master stayed, the same id is sent again.
    gone.master = room.players.front();
    SendToOthers(room, peer.id, gone);
}

void RoomServer::CallProcedure(Peer& peer, const Message& m) {
    if (!peer.room) return Bad(peer, "procedures outside a room");
    if (m.method.empty()) return Bad(peer, "procedures without a name");
    Message call;
    call.type = MessageType::Procedure;
    // The caller's id comes from the connection, not from the message, so a client can't call in
    // another's name.
    call.id = peer.id;
    call.viewId = m.viewId;
    call.method = m.method;
    call.arguments = m.arguments;
    const std::vector<PeerId>& players = peer.room->players;
    for (PeerId id : players) {
        // All includes the caller, and Master may be the caller too; Other leaves it out.
        const bool take = m.target == Target::All || (m.target == Target::Master && id == players.front()) ||
                          (m.target == Target::Other && id != peer.id);
        if (take) SendTo(id, call);
    }
}

void RoomServer::Instantiate(Peer& peer, const Message& m) {
    if (!peer.room) return Bad(peer, "instantiation outside a room");
    if (!ValidName(m.text, false)) return Refuse(peer, RefusedOp::Instantiate, RefusedReason::BadName);
    // The first claim on an id wins, and emplace leaves the existing owner in place. On success
    // only the other players are told; the sender hears back just when refused.
    if (!peer.room->owner.emplace(m.id, peer.id).second) {
        return Refuse(peer, RefusedOp::Instantiate, RefusedReason::IdTaken);
    }
    Message made;
    made.type = MessageType::Instantiated;
    made.id = m.id;
    made.owner = peer.id;
    made.text = m.text;
    SendToOthers(*peer.room, peer.id, made);
}

void RoomServer::WriteState(Peer& peer, const Message& m) {
    if (!peer.room) return Bad(peer, "state outside a room");
    const auto it = peer.room->owner.find(m.id);
    // Writing to an unknown object counts as bad just like writing to someone else's, so an object
    // must be instantiated before its state is sent.
    if (it == peer.room->owner.end() || it->second != peer.id) return Bad(peer, "state of an object it does not own");
    Message state;
    state.type = MessageType::State;
    state.id = m.id;
    state.bytes = m.bytes;
    SendToOthers(*peer.room, peer.id, state);
}

void RoomServer::Stop() {
    // The ids are copied first because OnDisconnect removes entries from peers_.
    std::vector<PeerId> ids;
    for (const auto& [id, peer] : peers_) ids.push_back(id);
    for (PeerId id : ids) {
        Message stopping;
        stopping.type = MessageType::ServerStopping;
        // Has to come before Drop, after which the transport no longer knows the id. A roommate
        // later in the list also receives PlayerLeft before its own goodbye.
        SendTo(id, std::move(stopping));
        transport_.Drop(id);
        OnDisconnect(id);
    }
}

}  // namespace lw::rooms
