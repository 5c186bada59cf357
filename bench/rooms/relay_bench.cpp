// One message from player A through laneway-rooms to player B, against the
// floor: a raw ENet packet echoed by a bare ENet host, both on loopback and
// measured in the same run.
#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <atomic>
#include <thread>

#include "engine/rooms/room_client.h"
#include "server/rooms/enet_host.h"

namespace {

using namespace lw::rooms;

// The client calls these from Service() on the thread inside Pump, so plain ints are enough for
// the counters.
struct Inbox : RoomListener {
    int calls = 0;
    int joined = 0;
    void OnProcedure(const Procedure&) override { ++calls; }
    void OnJoinedRoom() override { ++joined; }
};

// Services the clients in turn without sleeping, so no wake-up delay enters the measured time.
// There is no timeout: a condition that never comes true keeps this spinning.
template <typename Done>
void Pump(std::initializer_list<RoomClient*> clients, Done done) {
    while (!done()) {
        for (auto* c : clients) c->Service();
    }
}

void BM_RoomRelayAToB(benchmark::State& state) {
    HostSettings settings;
    // Port 0 lets the system pick a free port; host.Port() then gives the number for the address
    // below.
    settings.port = 0;
    settings.log = false;
    // The benchmark sends as fast as it can, so the limits are raised far above that rate to keep
    // them out of the measurement.
    settings.limits.messagesPerSecond = 1e9;
    settings.limits.messageBurst = 1e9;
    EnetRoomHost host(settings);
    std::atomic<bool> stop{false};
    std::thread serving([&] { host.Run(stop); });
    const std::string address = "127.0.0.1:" + std::to_string(host.Port());
    auto a = MakeEnetRoomClient(), b = MakeEnetRoomClient();
    Inbox ia, ib;
    a->SetListener(&ia);
    b->SetListener(&ib);
    a->Connect(address, "v1.0", "A");
    b->Connect(address, "v1.0", "B");
    Pump({a.get(), b.get()}, [&] { return a->InLobby() && b->InLobby(); });
    a->CreateRoom("Bench");
    // B joins by name, so the room has to exist first; A's own join callback shows that it does.
    Pump({a.get()}, [&] { return ia.joined == 1; });
    b->JoinRoom("Bench");
    // Waits for both sides: B must have joined, and A must list two players, before a call to the
    // others has B as its receiver.
    Pump({a.get(), b.get()}, [&] { return ib.joined == 1 && a->Players().size() == 2; });
    const std::vector<Argument> payload = {Argument::Bytes(std::string(64, 'x'))};
    for (auto _ : state) {
        // Counting from the value before the call makes each iteration wait for its own message,
        // so just one is in flight.
        const int before = ib.calls;
        a->Call(Target::Other, 1, "Tick", payload);
        Pump({a.get(), b.get()}, [&] { return ib.calls > before; });
    }
    stop = true;
    serving.join();
}
BENCHMARK(BM_RoomRelayAToB)->UseRealTime()->MinTime(2.0);

void BM_RawEnetEcho(benchmark::State& state) {
    enet_initialize();
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = 0;
    ENetHost* server = enet_host_create(&address, 4, 2, 0, 0);
    // Reads back the port the system chose for port 0; the client connects to this same address.
    enet_socket_get_address(server->socket, &address);
    std::atomic<bool> stop{false};
    std::thread echo([&] {
        ENetEvent e;
        while (!stop) {
            // The one millisecond wait bounds how long the thread takes to notice `stop` when
            // nothing arrives.
            while (enet_host_service(server, &e, 1) > 0) {
                if (e.type != ENET_EVENT_TYPE_RECEIVE) continue;
                ENetPacket* p = enet_packet_create(e.packet->data, e.packet->dataLength, ENET_PACKET_FLAG_RELIABLE);
                enet_peer_send(e.peer, e.channelID, p);
                enet_packet_destroy(e.packet);
                // Sends the echo now rather than at the next service call, which would add to the
                // round trip.
                enet_host_flush(server);
            }
        }
    });
    ENetHost* client = enet_host_create(nullptr, 1, 2, 0, 0);
    ENetPeer* peer = enet_host_connect(client, &address, 2, 0);
    ENetEvent e;
    while (!(enet_host_service(client, &e, 1) > 0 && e.type == ENET_EVENT_TYPE_CONNECT)) {
    }
    const std::string payload(64 + 30, 'x');  // about the size of the relayed call
    for (auto _ : state) {
        enet_peer_send(peer, 0, enet_packet_create(payload.data(), payload.size(), ENET_PACKET_FLAG_RELIABLE));
        bool back = false;
        while (!back) {
            // A zero timeout polls without sleeping, like Pump in the relay case.
            while (enet_host_service(client, &e, 0) > 0) {
                if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                    back = true;
                    enet_packet_destroy(e.packet);
                }
            }
        }
    }
    enet_peer_disconnect_now(peer, 0);
    enet_host_destroy(client);
    stop = true;
    // The echo thread uses `server` until it ends, so the join comes before the host is destroyed.
    echo.join();
    enet_host_destroy(server);
    enet_deinitialize();
}
BENCHMARK(BM_RawEnetEcho)->UseRealTime()->MinTime(2.0);

}  // namespace
