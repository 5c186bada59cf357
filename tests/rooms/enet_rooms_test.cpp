// The ENet client against a real room host on a loopback port: two players
// meet, call each other and stream state; a peer spraying random bytes and
// a host that stops are handled.
#include <gtest/gtest.h>
#include <enet/enet.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>

#include "engine/rooms/room_client.h"
#include "server/rooms/enet_host.h"

namespace lw::rooms {
namespace {

// Records what the listener is told, so that tests can wait for a count or compare contents in
// order. Nothing here is locked, so the callbacks have to arrive on the thread that reads the
// counters.
struct Events : RoomListener {
    int created = 0, joined = 0, left = 0, randomFailed = 0, otherLeft = 0, disconnected = 0;
    std::vector<Procedure> calls;
    std::vector<std::string> states;
    std::vector<std::string> instantiated;
    void OnCreatedRoom() override { ++created; }
    void OnJoinedRoom() override { ++joined; }
    void OnLeftRoom() override { ++left; }
    void OnRandomJoinFailed() override { ++randomFailed; }
    void OnOtherPlayerLeft(std::uint32_t) override { ++otherLeft; }
    void OnDisconnected() override { ++disconnected; }
    void OnProcedure(const Procedure& p) override { calls.push_back(p); }
    void OnInstantiated(std::uint32_t, const std::string& name, std::uint32_t) override { instantiated.push_back(name); }
    void OnState(std::uint32_t, const std::string& bytes) override { states.push_back(bytes); }
};

class EnetRooms : public ::testing::Test {
protected:
    void SetUp() override {
        HostSettings settings;
        // Port 0 lets the system pick a free port, so test runs do not collide. The real number is
        // known only once the host exists, which is why the address is built after it.
        settings.port = 0;
        settings.log = false;
        host = std::make_unique<EnetRoomHost>(settings);
        address = "127.0.0.1:" + std::to_string(host->Port());
        // Run keeps this thread busy until `stop` is set. The host and the flag must outlive the
        // thread, so TearDown joins it before the fixture's members are destroyed.
        serving = std::thread([this] { host->Run(stop); });
    }
    void TearDown() override {
        StopHost();
    }
    // May be called twice: after a test has stopped the host itself, the thread is no longer
    // joinable and TearDown's call returns at once.
    void StopHost() {
        if (!serving.joinable()) return;
        stop = true;
        serving.join();
    }
    // Services the clients until `done` holds or five seconds pass.
    bool Until(const std::function<bool()>& done, std::vector<RoomClient*> clients) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            // Only the clients passed in are serviced, so a condition that depends on both players
            // needs both in the list. Servicing comes before the check, so `done` sees what has
            // just arrived.
            for (auto* c : clients) c->Service();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    std::unique_ptr<EnetRoomHost> host;
    std::atomic<bool> stop{false};
    std::thread serving;
    std::string address;
};

TEST_F(EnetRooms, TwoPlayersMeetCallEachOtherAndStream) {
    auto a = MakeEnetRoomClient(), b = MakeEnetRoomClient();
    Events ea, eb;
    a->SetListener(&ea);
    b->SetListener(&eb);
    ASSERT_TRUE(a->Connect(address, "v1.0", "Alice"));
    ASSERT_TRUE(b->Connect(address, "v1.0", "Bob"));
    ASSERT_TRUE(Until([&] { return a->InLobby() && b->InLobby(); }, {a.get(), b.get()}));

    // No room exists yet, so this join has to fail; the same call from b succeeds once a has
    // created one.
    ASSERT_TRUE(a->JoinRandomRoom());
    ASSERT_TRUE(Until([&] { return ea.randomFailed == 1; }, {a.get()}));
    ASSERT_TRUE(a->CreateRoom(""));
    ASSERT_TRUE(Until([&] { return ea.created == 1 && ea.joined == 1; }, {a.get()}));
    EXPECT_TRUE(a->IsMaster());
    ASSERT_TRUE(b->JoinRandomRoom());
    ASSERT_TRUE(Until([&] { return eb.joined == 1 && a->Players().size() == 2; }, {a.get(), b.get()}));
    EXPECT_FALSE(b->IsMaster());
    EXPECT_EQ(b->RoomName(), a->RoomName());
    EXPECT_EQ(b->Players().front().name, "Alice");

    for (int i = 0; i < 5; ++i) b->Call(Target::Master, 1, "AskJoinRoom", {Argument::Text("Bob" + std::to_string(i))});
    a->Call(Target::All, 1, "SendStartGame", {});
    // Target::All includes the caller, so a ends up with b's five calls plus its own, six in all,
    // while b gets just the one.
    ASSERT_TRUE(Until([&] { return ea.calls.size() == 6 && eb.calls.size() == 1; }, {a.get(), b.get()}));
    std::vector<std::string> asked;
    for (const auto& call : ea.calls) {
        // The start call that a sent to itself may arrive anywhere among b's five, so it is
        // skipped and only the order of b's calls is compared.
        if (call.method != "AskJoinRoom") continue;
        EXPECT_EQ(call.sender, b->OwnId());
        asked.push_back(call.arguments.at(0).data);
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"Bob0", "Bob1", "Bob2", "Bob3", "Bob4"})) << "once each, in order";
    EXPECT_EQ(eb.calls[0].method, "SendStartGame");

    const std::uint32_t object = a->Instantiate("PreSyncServer");
    ASSERT_NE(object, 0u);
    ASSERT_TRUE(Until([&] { return eb.instantiated.size() == 1; }, {a.get(), b.get()}));
    for (int i = 0; i < 3; ++i) a->WriteState(object, "picture" + std::to_string(i));
    ASSERT_TRUE(Until([&] { return eb.states.size() == 3; }, {a.get(), b.get()}));
    EXPECT_EQ(eb.states[2], "picture2");
    EXPECT_GE(a->RoundTripMilliseconds(), 0);

    a->LeaveRoom();
    ASSERT_TRUE(Until([&] { return ea.left == 1 && eb.otherLeft == 1; }, {a.get(), b.get()}));
    // When the master leaves, the role passes to the player who stays.
    EXPECT_TRUE(b->IsMaster());
}

TEST_F(EnetRooms, RandomBytesFromAStrangerDoNotDisturbARace) {
    auto a = MakeEnetRoomClient(), b = MakeEnetRoomClient();
    Events ea, eb;
    a->SetListener(&ea);
    b->SetListener(&eb);
    a->Connect(address, "v1.0", "A");
    b->Connect(address, "v1.0", "B");
    ASSERT_TRUE(Until([&] { return a->InLobby() && b->InLobby(); }, {a.get(), b.get()}));
    a->CreateRoom("Race");
    ASSERT_TRUE(Until([&] { return ea.joined == 1; }, {a.get()}));
    b->JoinRoom("Race");
    ASSERT_TRUE(Until([&] { return eb.joined == 1; }, {b.get()}));

    // A raw ENet peer that sprays random packets on both channels.
    ENetHost* rogue = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
    ASSERT_NE(rogue, nullptr);
    ENetAddress target{};
    enet_address_set_host_ip(&target, "127.0.0.1");
    target.port = host->Port();
    ENetPeer* peer = enet_host_connect(rogue, &target, kChannelCount, 0);
    // The fixed seed gives the same sequence of random numbers on each run, so a failure can be
    // repeated.
    std::mt19937 random(5);
    ENetEvent event;
    bool connected = false;
    // Waits at most 400 * 5 ms, about two seconds, for the connection. Other events are ignored.
    for (int i = 0; i < 400 && !connected; ++i) {
        connected = enet_host_service(rogue, &event, 5) > 0 && event.type == ENET_EVENT_TYPE_CONNECT;
    }
    ASSERT_TRUE(connected);
    for (int i = 0; i < 300; ++i) {
        std::string junk(random() % 64, '\0');
        for (char& c : junk) c = static_cast<char>(random());
        ENetPacket* p = enet_packet_create(junk.data(), junk.size(), ENET_PACKET_FLAG_RELIABLE);
        // The service disconnects it after a few: ENet then keeps no packet.
        if (enet_peer_send(peer, static_cast<enet_uint8>(random() % kChannelCount), p) != 0) enet_packet_destroy(p);
        // Real calls are mixed in with the junk at i = 0, 10, up to 290. That makes the 30 calls
        // awaited below, the last one carrying "290".
        if (i % 10 == 0) a->Call(Target::Other, 1, "Tick", {Argument::Text(std::to_string(i))});
        enet_host_service(rogue, &event, 0);
    }
    enet_host_flush(rogue);
    ASSERT_TRUE(Until([&] { return eb.calls.size() == 30; }, {a.get(), b.get()}));
    EXPECT_EQ(eb.calls.back().arguments.at(0).data, "290");
    // Neither player may have been dropped from the room because of the stranger's packets.
    EXPECT_EQ(ea.otherLeft + eb.otherLeft, 0);
    enet_host_destroy(rogue);
}

TEST_F(EnetRooms, AStoppingHostDisconnectsEveryone) {
    auto a = MakeEnetRoomClient();
    Events ea;
    a->SetListener(&ea);
    a->Connect(address, "v1.0", "A");
    ASSERT_TRUE(Until([&] { return a->InLobby(); }, {a.get()}));
    a->CreateRoom("Solo");
    ASSERT_TRUE(Until([&] { return a->InRoom(); }, {a.get()}));
    // StopHost blocks until the host thread ends, so it runs on a thread of its own while this one
    // goes on servicing the client, which must be serviced to notice the disconnect.
    std::thread stopper([this] { StopHost(); });
    const bool gone = Until([&] { return ea.disconnected == 1; }, {a.get()});
    // Joined before the result is asserted: a failed ASSERT returns from the test at once, and
    // destroying a thread that is still joinable would end the whole program.
    stopper.join();
    ASSERT_TRUE(gone);
    EXPECT_FALSE(a->IsConnected());
    EXPECT_FALSE(a->InRoom());
}

}  // namespace
}  // namespace lw::rooms
