// The ENet side of laneway-rooms: peers get ids that are never reused, and
// the rules see only ids, channels and bytes.
#include "server/rooms/enet_host.h"

#include <enet/enet.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <stdexcept>

namespace lw::rooms {

// Connects an ENet host to the room rules in both directions. Run polls ENet and passes each event
// to OnEvent, which calls the rules; the rules answer through Send and Drop, which look the peer
// up by id. The id is kept twice, as the key in peers and inside the ENet peer's data pointer, and
// both must be set and cleared together. All of this runs on the thread that calls Run, so nothing
// is locked.
struct EnetRoomHost::Impl final : RoomTransport {
    ENetHost* host = nullptr;
    std::map<PeerId, ENetPeer*> peers;
    // Starts at 1 because 0, a null data pointer, marks an ENet peer the rules don't know.
    PeerId nextId = 1;
    std::unique_ptr<RoomServer> rules;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

    void Send(PeerId id, std::uint8_t channel, std::string packet) override {
        const auto it = peers.find(id);
        if (it == peers.end()) return;
        // ENet copies the bytes here, so the string may go when Send returns.
        ENetPacket* p = enet_packet_create(packet.data(), packet.size(), ENET_PACKET_FLAG_RELIABLE);
        // ENet takes over the packet only when the send succeeds; after a failure it must be freed
        // here.
        if (enet_peer_send(it->second, channel, p) != 0) enet_packet_destroy(p);
    }

    void Drop(PeerId id) override {
        const auto it = peers.find(id);
        if (it == peers.end()) return;
        // Clearing the id makes OnEvent ignore whatever still arrives from this peer, its
        // disconnect event included, so the rules don't hear of it again. The disconnect itself
        // waits until packets already queued have gone out, such as a goodbye sent just before.
        it->second->data = nullptr;
        enet_peer_disconnect_later(it->second, 0);
        peers.erase(it);
    }

    double Now() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    static PeerId IdOf(const ENetPeer* peer) {
        return static_cast<PeerId>(reinterpret_cast<std::uintptr_t>(peer->data));
    }

    void OnEvent(const ENetEvent& event) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                char address[64] = {};
                enet_address_get_host_ip(&event.peer->address, address, sizeof address);
                const PeerId id = nextId++;
                // The peer is entered in the map only once the rules accept it. A refused one is
                // cut off at once without a disconnect event, and its id stays used up.
                if (!rules->OnConnect(id, address)) {
                    enet_peer_disconnect_now(event.peer, 0);
                    return;
                }
                event.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
                peers[id] = event.peer;
                return;
            }
            case ENET_EVENT_TYPE_RECEIVE: {
                const PeerId id = IdOf(event.peer);
                if (id != 0) {
                    rules->OnPacket(id, event.channelID,
                                    std::string_view(reinterpret_cast<const char*>(event.packet->data),
                                                     event.packet->dataLength),
                                    Now());
                }
                // A receive event hands over the packet, so it is freed even when the sender is
                // ignored. The view given to the rules is valid only until here.
                enet_packet_destroy(event.packet);
                return;
            }
            case ENET_EVENT_TYPE_DISCONNECT: {
                const PeerId id = IdOf(event.peer);
                if (id == 0) return;
                // ENet reuses its peer slots, so an old id must not stay behind in one.
                event.peer->data = nullptr;
                peers.erase(id);
                rules->OnDisconnect(id);
                return;
            }
            case ENET_EVENT_TYPE_NONE: return;
        }
    }
};

EnetRoomHost::EnetRoomHost(const HostSettings& settings) : impl_(std::make_unique<Impl>()) {
    if (enet_initialize() != 0) throw std::runtime_error("ENet could not start");
    ENetAddress address{};
    // Tries the text as a numeric address first and looks it up as a host name only when that
    // fails.
    if (enet_address_set_host_ip(&address, settings.host.c_str()) != 0 &&
        enet_address_set_host(&address, settings.host.c_str()) != 0) {
        throw std::runtime_error("unknown listen address " + settings.host);
    }
    address.port = settings.port;
    impl_->host = enet_host_create(&address, settings.maxPeers, kChannelCount, 0, 0);
    if (!impl_->host) {
        throw std::runtime_error("cannot listen on " + settings.host + ":" + std::to_string(settings.port));
    }
    // ENet itself now enforces the message size and the connections per address, ahead of the same
    // checks in the rules.
    impl_->host->maximumPacketSize = settings.limits.maxMessageBytes;
    impl_->host->duplicatePeers = settings.limits.peersPerAddress;
    const bool log = settings.log;
    // The flag is copied into the lambda because settings may be gone by the time a line is
    // logged.
    impl_->rules = std::make_unique<RoomServer>(*impl_, settings.limits, [log](const std::string& line) {
        if (log) std::fprintf(stderr, "laneway-rooms: %s\n", line.c_str());
    });
}

EnetRoomHost::~EnetRoomHost() {
    if (impl_->host) enet_host_destroy(impl_->host);
    enet_deinitialize();
}

std::uint16_t EnetRoomHost::Port() const {
    ENetAddress bound{};
    // Asks the socket, since a configured port of 0 lets the system choose.
    enet_socket_get_address(impl_->host->socket, &bound);
    return bound.port;
}

const RoomServer& EnetRoomHost::Rules() const { return *impl_->rules; }

void EnetRoomHost::Run(const std::atomic<bool>& stop) {
    ENetEvent event;
    while (!stop.load()) {
        // Waits at most 20 ms, which bounds how long an idle host takes to notice stop. The inner
        // loop then empties the events already queued.
        if (enet_host_service(impl_->host, &event, 20) > 0) {
            do {
                impl_->OnEvent(event);
            } while (enet_host_check_events(impl_->host, &event) > 0);
        }
    }
    // Queues the goodbyes and removes every peer from the rules, so the loop below passes no
    // events on and just frees the packets it receives.
    impl_->rules->Stop();
    // Give the goodbyes a moment to leave before the socket closes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < deadline) {
        const int got = enet_host_service(impl_->host, &event, 10);
        if (got < 0) break;
        if (got > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
    }
    enet_host_flush(impl_->host);
}

}  // namespace lw::rooms
