// The room rules with a recording transport: meeting, refusals, procedure
// targets, ownership of streamed objects, and what happens to peers that
// send garbage, send out of order or flood.
#include <gtest/gtest.h>

#include <map>

#include "server/rooms/room_server.h"

namespace lw::rooms {
namespace {

// Runs a room server in memory against a transport that records what the server sends. The
// fixture's Send numbers, encodes and delivers a peer's message, and the answers are decoded into
// one inbox per peer before OnPacket returns to the test. Taking an inbox empties it, so a test
// first drains the answers to its setup steps and then checks exactly what the next step produced.
// The clock handed to the server stays at 0 throughout, so no time passes between messages.
class Recorder : public RoomTransport {
public:
    void Send(PeerId peer, std::uint8_t channel, std::string packet) override {
        // A failed ASSERT here returns from Send only. The test itself runs on, with this packet
        // absent from the inbox.
        auto m = Decode(packet);
        ASSERT_TRUE(m.has_value()) << "the server sent a packet it cannot decode";
        // A missing entry starts at 0, so the first packet to a peer on a channel must carry
        // sequence 1. Each channel counts on its own, matching how the fixture numbers the
        // messages it sends.
        const std::uint32_t expected = ++seen[{peer, channel}];
        EXPECT_EQ(m->sequence, expected) << "server sequence on peer " << peer;
        inbox[peer].push_back(*m);
    }
    // Nothing is torn down here, so a test can go on sending as a dropped peer. The list keeps the
    // order of the drops and would show a peer dropped twice.
    void Drop(PeerId peer) override { dropped.push_back(peer); }

    // The messages a peer received since the last call.
    std::vector<Message> Take(PeerId peer) { return std::exchange(inbox[peer], {}); }
    // Empties the inbox as Take does, so a test can look at either the types or the full messages
    // of one step, not both.
    std::vector<MessageType> Types(PeerId peer) {
        std::vector<MessageType> types;
        for (const auto& m : Take(peer)) types.push_back(m.type);
        return types;
    }

    std::map<PeerId, std::vector<Message>> inbox;
    std::map<std::pair<PeerId, std::uint8_t>, std::uint32_t> seen;
    std::vector<PeerId> dropped;
};

class RoomServerTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, not the order written here. net and log
    // must stay declared before server, which is given both and must not outlive them.
    RoomServerTest() : server(net, Limits(), [this](const std::string& line) { log.push_back(line); }) {}

    // Small enough for a test to reach with a handful of peers or packets. A test that needs more
    // rooms, or more peers on one address, has to raise these first.
    static ServerLimits Limits() {
        ServerLimits limits;
        limits.maxRooms = 3;
        limits.peersPerAddress = 3;
        limits.messagesPerSecond = 50;
        // The flood test sends 150 messages at one instant, which is over this burst whatever the
        // rate per second.
        limits.messageBurst = 100;
        // Two bad packets are tolerated and the third gets the peer dropped. The garbage test
        // sends exactly three.
        limits.badPacketsAllowed = 2;
        return limits;
    }

    // The message is taken by value, so the sequence is stamped on a copy. A test can send the
    // same Message again, even from another peer, and each send gets the next number of its own
    // peer and channel.
    void Send(PeerId peer, Message m, std::uint8_t channel = kControlChannel) {
        m.sequence = ++sequence[{peer, channel}];
        server.OnPacket(peer, channel, Encode(m), now);
    }
    void Plain(PeerId peer, MessageType type, std::string text = "") {
        Message m;
        m.type = type;
        m.text = std::move(text);
        Send(peer, std::move(m));
    }
    // Connects a new peer, says hello and takes the Welcome out of the inbox, so the caller starts
    // with a greeted peer that has nothing waiting. The game version travels in text and the
    // player's name in name.
    PeerId Greeted(const std::string& name, const std::string& version = "v1.0",
                   const std::string& address = "") {
        const PeerId id = ++peers;
        EXPECT_TRUE(server.OnConnect(id, address.empty() ? "10.0.0." + std::to_string(id) : address));
        Message hello;
        hello.type = MessageType::Hello;
        hello.text = version;
        hello.name = name;
        Send(id, hello);
        const auto got = net.Take(id);
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns void. That is
        // why the element access below has its own check for an empty list.
        EXPECT_EQ(got.size(), 1u);
        if (!got.empty()) {
            EXPECT_EQ(got[0].type, MessageType::Welcome);
        }
        return id;
    }
    // The sender is not filled in: id keeps its default, and the targets test checks that the
    // receiver still sees the real caller there.
    void Call(PeerId from, Target target, const std::string& method) {
        Message m;
        m.type = MessageType::CallProcedure;
        m.target = target;
        m.viewId = 1;
        m.method = method;
        m.arguments = {Argument::Text("x")};
        Send(from, m);
    }

    Recorder net;
    std::vector<std::string> log;
    RoomServer server;
    // The last number used by each sending peer on each channel. A packet handed straight to
    // OnPacket bypasses this count, so the next Send does not take it into account.
    std::map<std::pair<PeerId, std::uint8_t>, std::uint32_t> sequence;
    // Greeted hands out 1, 2, 3 and so on. Tests that pick ids by hand use 100 and up to stay
    // clear of them.
    PeerId peers = 0;
    double now = 0;
};

TEST_F(RoomServerTest, RandomJoinFailsThenTheSecondPlayerMeetsTheCreator) {
    const PeerId a = Greeted("A"), b = Greeted("B");
    Plain(a, MessageType::JoinRandom);
    EXPECT_EQ(net.Types(a), std::vector{MessageType::RandomJoinFailed});
    Plain(a, MessageType::CreateRoom, "");
    // Creating a room also enters it, so two answers come back, Created first and Joined second.
    const auto created = net.Take(a);
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[0].type, MessageType::Created);
    EXPECT_FALSE(created[0].text.empty()) << "an empty name gets a unique one";
    EXPECT_EQ(created[1].type, MessageType::Joined);
    EXPECT_EQ(created[1].master, a);

    Plain(b, MessageType::JoinRandom);
    const auto joined = net.Take(b);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0].type, MessageType::Joined);
    // The creator left the name empty, so the name to compare with is the one the server reported
    // in Created.
    EXPECT_EQ(joined[0].text, created[0].text);
    EXPECT_EQ(joined[0].master, a);
    EXPECT_EQ(joined[0].players, (std::vector<PlayerInfo>{{a, "A"}, {b, "B"}}));
    // The creator's inbox was emptied after Created and Joined, so the single message left is the
    // news of the second player.
    const auto arrived = net.Take(a);
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0].type, MessageType::PlayerJoined);
    EXPECT_EQ(arrived[0].id, b);
}

// The quick match relies on this order to decide which of two waiting
// players moves, so it must survive rooms going away.
TEST_F(RoomServerTest, TheListAndRandomJoinsGoOldestFirst) {
    // The rooms are created as Zed, Alpha, Mid, which differs from alphabetical order. A list
    // sorted by name would therefore fail here.
    const PeerId zed = Greeted("Z"), alpha = Greeted("A"), mid = Greeted("M"), lister = Greeted("L");
    Plain(zed, MessageType::CreateRoom, "Zed");
    Plain(alpha, MessageType::CreateRoom, "Alpha");
    Plain(mid, MessageType::CreateRoom, "Mid");
    // Drops whatever the lister still has waiting, asks for a fresh list and returns the room
    // names in the order they arrived.
    const auto names = [&] {
        net.Take(lister);
        Plain(lister, MessageType::ListRooms);
        std::vector<std::string> listed;
        for (const auto& m : net.Take(lister))
            for (const auto& room : m.rooms) listed.push_back(room.name);
        return listed;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"Zed", "Alpha", "Mid"}));
    // Zed was alone in its room, so leaving removes the room. The two that remain must keep their
    // relative order.
    Plain(zed, MessageType::LeaveRoom);
    EXPECT_EQ(names(), (std::vector<std::string>{"Alpha", "Mid"}));
    // With Zed gone, Alpha is the oldest room with a free place, so the random join has to pick it
    // over Mid.
    Plain(lister, MessageType::JoinRandom);
    const auto joined = net.Take(lister);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0].text, "Alpha");
}

// The steps share one room and build on each other: Race is first taken, then full, then closed,
// and every refusal depends on the state left by the steps before it.
TEST_F(RoomServerTest, RefusalsAnswerWithTheirReason) {
    const PeerId a = Greeted("A"), b = Greeted("B"), c = Greeted("C"), old = Greeted("D", "v0.9");
    Plain(a, MessageType::CreateRoom, "Race");
    net.Take(a);
    struct Case {
        const char* what;
        PeerId peer;
        MessageType type;
        std::string name;
        RefusedReason reason;
    };
    Plain(b, MessageType::CreateRoom, "Race");
    auto got = net.Take(b);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].reason, RefusedReason::NameTaken);

    // Race now holds a and b, which is all a room takes, so the next player to ask for it finds it
    // full.
    Plain(b, MessageType::JoinRoom, "Race");
    net.Take(b);
    net.Take(a);
    // Every case is refused, so none of them moves a player. The peers c and old stay outside any
    // room and a stays in Race for the whole table.
    const std::vector<Case> cases = {
        {"full room", c, MessageType::JoinRoom, "Race", RefusedReason::RoomFull},
        {"missing room", c, MessageType::JoinRoom, "Nope", RefusedReason::NoSuchRoom},
        {"another version never sees it", old, MessageType::JoinRoom, "Race", RefusedReason::NoSuchRoom},
        {"name with a separator", c, MessageType::CreateRoom, "a;b", RefusedReason::BadName},
        {"name with a space", c, MessageType::CreateRoom, "a b", RefusedReason::BadName},
        {"create while in a room", a, MessageType::CreateRoom, "Other", RefusedReason::WrongState},
    };
    for (const auto& k : cases) {
        Plain(k.peer, k.type, k.name);
        got = net.Take(k.peer);
        ASSERT_EQ(got.size(), 1u) << k.what;
        EXPECT_EQ(got[0].type, MessageType::Refused) << k.what;
        EXPECT_EQ(got[0].reason, k.reason) << k.what;
    }
    Plain(b, MessageType::CloseRoom);  // only the master may close
    // Leaves a free place in Race. Without it the join by c further down could be refused as full
    // and would say nothing about the room being closed.
    Plain(b, MessageType::LeaveRoom);
    net.Take(b);
    net.Take(a);
    Plain(a, MessageType::CloseRoom);
    Plain(c, MessageType::JoinRoom, "Race");
    got = net.Take(c);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].reason, RefusedReason::RoomClosed);
    // An empty list is still answered with one message, so the test can tell "no rooms" from "no
    // answer".
    Plain(c, MessageType::ListRooms);
    got = net.Take(c);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0].rooms.empty()) << "a closed room is not listed";
}

TEST_F(RoomServerTest, TheRoomLimitStopsNewRooms) {
    // Each creator stays in its room, so the three rooms live on and use up maxRooms.
    for (int i = 0; i < 3; ++i) Plain(Greeted("P" + std::to_string(i)), MessageType::CreateRoom, "");
    EXPECT_FALSE(server.TakingRooms());
    // Reaching the room limit does not keep new players out: connecting and greeting still work,
    // and only creating a room is refused.
    const PeerId late = Greeted("Late");
    Plain(late, MessageType::CreateRoom, "");
    const auto got = net.Take(late);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].reason, RefusedReason::RoomLimit);
}

TEST_F(RoomServerTest, ProceduresReachTheirTargetsOnlyInsideTheRoom) {
    const PeerId a = Greeted("A"), b = Greeted("B"), c = Greeted("C"), d = Greeted("D");
    Plain(a, MessageType::CreateRoom, "One");
    Plain(b, MessageType::JoinRoom, "One");
    Plain(c, MessageType::CreateRoom, "Two");
    Plain(d, MessageType::JoinRoom, "Two");
    // Clears the Created, Joined and PlayerJoined messages, so that the counts in the loop concern
    // the calls alone.
    for (PeerId p : {a, b, c, d}) net.Take(p);

    struct Case {
        PeerId from;
        Target target;
        // The complete set of receivers. Peers not named here must get nothing.
        std::vector<PeerId> reached;
    };
    // Two rooms exist side by side, so a call that leaked into the other room would show up. The
    // cases also fix that a master calling Target::Master reaches itself and that All includes the
    // caller.
    const std::vector<Case> cases = {
        {a, Target::Other, {b}}, {b, Target::Other, {a}}, {b, Target::Master, {a}},
        {a, Target::Master, {a}}, {b, Target::All, {a, b}}, {c, Target::All, {c, d}},
    };
    for (const auto& k : cases) {
        Call(k.from, k.target, "Ping");
        // Looks at all four peers after every call, which also empties their inboxes for the next
        // case.
        for (PeerId p : {a, b, c, d}) {
            const auto got = net.Take(p);
            const bool expected = std::find(k.reached.begin(), k.reached.end(), p) != k.reached.end();
            ASSERT_EQ(got.size(), expected ? 1u : 0u) << "from " << k.from << " to peer " << p;
            if (expected) {
                EXPECT_EQ(got[0].id, k.from) << "the sender is named by the service";
                EXPECT_EQ(got[0].method, "Ping");
            }
        }
    }
}

TEST_F(RoomServerTest, StateFlowsOnlyFromTheOwnerToTheOtherPlayer) {
    const PeerId a = Greeted("A"), b = Greeted("B");
    Plain(a, MessageType::CreateRoom, "One");
    Plain(b, MessageType::JoinRoom, "One");
    net.Take(a);
    net.Take(b);
    Message made;
    made.type = MessageType::Instantiate;
    made.id = 77;
    made.text = "PreSyncServer";
    Send(a, made);
    auto got = net.Take(b);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, MessageType::Instantiated);
    EXPECT_EQ(got[0].owner, a);
    // Object ids are unique across the room, not per player: 77 belongs to a, so b is refused even
    // though b never used it.
    Send(b, made);  // the same id again
    got = net.Take(b);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].reason, RefusedReason::IdTaken);

    Message state;
    state.type = MessageType::WriteState;
    state.id = 77;
    state.bytes = "frame";
    // The first message on the state channel has sequence 1 there, however many control messages a
    // has already sent.
    Send(a, state, kStateChannel);
    got = net.Take(b);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].bytes, "frame");
    // This inbox was last emptied before the Instantiate, so the check covers more than the state:
    // a gets no echo of its own object and hears nothing of b's refused attempt.
    EXPECT_TRUE(net.Take(a).empty());
    Send(b, state, kStateChannel);  // not b's object
    EXPECT_TRUE(net.Take(a).empty());
}

TEST_F(RoomServerTest, AVanishedPeerLeavesItsRoomAndTheOtherIsTold) {
    const PeerId a = Greeted("A"), b = Greeted("B");
    Plain(a, MessageType::CreateRoom, "One");
    Plain(b, MessageType::JoinRoom, "One");
    net.Take(a);
    net.Take(b);
    // No LeaveRoom was sent. The disconnect alone has to take the player out of the room and pass
    // the master role on.
    server.OnDisconnect(a);
    const auto got = net.Take(b);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, MessageType::PlayerLeft);
    EXPECT_EQ(got[0].master, b) << "the one who stays is the master";
    // The last player going removes the room as well, so abandoned rooms do not count toward the
    // limit.
    server.OnDisconnect(b);
    EXPECT_EQ(server.RoomCount(), 0u);
}

TEST_F(RoomServerTest, GarbageOutOfOrderAndFloodsAreDroppedWithoutDisturbingOthers) {
    const PeerId a = Greeted("A"), b = Greeted("B"), bad = Greeted("Bad");
    Plain(a, MessageType::CreateRoom, "One");
    Plain(b, MessageType::JoinRoom, "One");
    net.Take(a);
    net.Take(b);

    // First of three bad packets, bytes that are not a valid message.
    server.OnPacket(bad, kControlChannel, "\x01\x08garbage", now);
    Message outOfOrder;
    outOfOrder.type = MessageType::ListRooms;
    // Well formed but out of turn: the hello used sequence 1, so 2 would be next. This is the
    // second bad packet and still within the allowance.
    outOfOrder.sequence = 99;
    server.OnPacket(bad, kControlChannel, Encode(outOfOrder), now);
    EXPECT_TRUE(net.dropped.empty()) << "a few bad packets are only ignored";
    server.OnPacket(bad, kControlChannel, std::string(200, '\xff'), now);
    // Comparing the whole list shows that bad was dropped once and that nobody else was.
    EXPECT_EQ(net.dropped, std::vector<PeerId>{bad});
    EXPECT_TRUE(net.Take(bad).empty());

    const PeerId flood = Greeted("Flood");
    // These are valid and numbered in order, so the drop can only come from their number: 150 at
    // the same instant against a burst of 100.
    for (int i = 0; i < 150; ++i) Plain(flood, MessageType::ListRooms);
    EXPECT_EQ(net.dropped.back(), flood);

    // Sent after both drops, to show that the room of a and b still passes calls on.
    Call(a, Target::Other, "StillThere");
    ASSERT_EQ(net.Take(b).size(), 1u);
}

TEST_F(RoomServerTest, MessagesBeforeHelloAndTooManyPeersFromOneAddress) {
    EXPECT_TRUE(server.OnConnect(100, "1.2.3.4"));
    EXPECT_TRUE(server.OnConnect(101, "1.2.3.4"));
    EXPECT_TRUE(server.OnConnect(102, "1.2.3.4"));
    EXPECT_FALSE(server.OnConnect(103, "1.2.3.4"));
    // Frees one of the three places on the address, which is why peer 104 gets in where 103 did
    // not.
    server.OnDisconnect(100);
    EXPECT_TRUE(server.OnConnect(104, "1.2.3.4"));
    // Peer 101 is connected but has not said hello. Its request is ignored without a refusal, so
    // neither a room nor an answer appears.
    Plain(101, MessageType::CreateRoom, "Early");
    EXPECT_EQ(server.RoomCount(), 0u);
    EXPECT_TRUE(net.Take(101).empty());
}

}  // namespace
}  // namespace lw::rooms
