// A client that sprays a room service with what a broken or hostile game
// might send: random datagrams, random ENet packets, and well-framed messages
// with random contents, for the given number of seconds. The race test runs
// it beside a race, which must not notice.
#include <enet/enet.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "engine/rooms/room_wire.h"

namespace {

// Until the deadline passes, each round sends a burst of 20 raw datagrams through one plain
// socket, then opens a fresh ENet host with one peer and feeds it for about 700 ms. One generator
// in main drives RandomBytes and RandomMessage, which supply the contents. The sequence counter
// starts again at zero with each connection, while the totals for the last line run over the whole
// session. Neither the raw datagrams nor the greeting count as sent.
std::string RandomBytes(std::mt19937& random, std::size_t most) {
    std::string bytes(std::uniform_int_distribution<std::size_t>(1, most)(random), '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

// Fills the same fields whatever type is drawn, so a LeaveRoom also carries a name, a method and
// an argument it has no use for. The caller's counter has moved on even when a random number
// replaces it: 5, noise, 7.
lw::rooms::Message RandomMessage(std::mt19937& random, std::uint32_t sequence) {
    using lw::rooms::MessageType;
    static constexpr MessageType kTypes[] = {MessageType::Hello,     MessageType::ListRooms, MessageType::CreateRoom,
                                             MessageType::JoinRoom,  MessageType::JoinRandom, MessageType::LeaveRoom,
                                             MessageType::CloseRoom, MessageType::CallProcedure,
                                             MessageType::Instantiate, MessageType::WriteState};
    lw::rooms::Message m;
    m.type = kTypes[random() % std::size(kTypes)];
    m.sequence = random() % 4 == 0 ? random() : sequence;  // now and then out of order
    m.text = RandomBytes(random, 32);
    m.name = RandomBytes(random, 32);
    m.method = random() % 2 ? "SendStartGame" : RandomBytes(random, 32);
    m.arguments.push_back(lw::rooms::Argument::Bytes(RandomBytes(random, 200)));
    m.id = random();
    m.viewId = 1;
    m.bytes = RandomBytes(random, 500);
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: noise_client HOST PORT SECONDS\n");
        return 2;
    }
    if (enet_initialize() != 0) return 1;
    ENetAddress address{};
    enet_address_set_host_ip(&address, argv[1]);
    address.port = static_cast<enet_uint16>(std::atoi(argv[2]));
    // Checked only between rounds, so a run can last about one round longer than asked.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[3]));
    std::mt19937 random(20261225);

    // Raw datagrams that are not ENet at all.
    ENetSocket raw = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    int sent = 0, connections = 0;
    while (std::chrono::steady_clock::now() < end) {
        for (int i = 0; i < 20; ++i) {
            const std::string junk = RandomBytes(random, 1200);
            ENetBuffer buffer;
            buffer.data = const_cast<char*>(junk.data());
            buffer.dataLength = junk.size();
            enet_socket_send(raw, &address, &buffer, 1);
        }
        // An ENet peer that greets properly, then sends nonsense until it is dropped.
        ENetHost* host = enet_host_create(nullptr, 1, lw::rooms::kChannelCount, 0, 0);
        // Only starts the handshake. The request goes out, and the CONNECT event comes back,
        // inside enet_host_service.
        ENetPeer* peer = host ? enet_host_connect(host, &address, lw::rooms::kChannelCount, 0) : nullptr;
        ENetEvent event;
        std::uint32_t sequence = 0;
        bool connected = false;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(700);
        while (peer && std::chrono::steady_clock::now() < until) {
            // Handles events until 5 ms pass without one, which also paces the noise below: at
            // most about 700 / 5 = 140 packets in a round. The same call puts queued packets on
            // the wire.
            while (enet_host_service(host, &event, 5) > 0) {
                if (event.type == ENET_EVENT_TYPE_CONNECT) {
                    connected = true;
                    ++connections;
                    lw::rooms::Message hello;
                    hello.type = lw::rooms::MessageType::Hello;
                    hello.sequence = ++sequence;
                    hello.text = "v1.0";
                    hello.name = "Noise";
                    const std::string packet = lw::rooms::Encode(hello);
                    enet_peer_send(peer, 0, enet_packet_create(packet.data(), packet.size(), ENET_PACKET_FLAG_RELIABLE));
                }
                if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
                if (event.type == ENET_EVENT_TYPE_DISCONNECT) connected = false;
            }
            // Waits for the handshake, and after a disconnect idles until the 700 ms are over, as
            // a peer is not connected twice.
            if (!connected) continue;
            const std::string packet =
                random() % 3 == 0 ? RandomBytes(random, 300) : lw::rooms::Encode(RandomMessage(random, ++sequence));
            ENetPacket* p = enet_packet_create(packet.data(), packet.size(), ENET_PACKET_FLAG_RELIABLE);
            // ENet owns the packet once it is queued; when queueing fails it is still ours to
            // destroy.
            if (enet_peer_send(peer, static_cast<enet_uint8>(random() % lw::rooms::kChannelCount), p) == 0)
                ++sent;
            else
                enet_packet_destroy(p);
        }
        // Drops the connection without a goodbye, so a service still holding this peer has to find
        // out by timeout.
        if (host) enet_host_destroy(host);
    }
    enet_socket_destroy(raw);
    enet_deinitialize();
    std::printf("noise: %d packets over %d connections\n", sent, connections);
    return 0;
}
