// NetworkMagnager against the fake room client: which procedures it runs,
// the room's player list, the handshake, the ends of a race and the quick
// match's move from a room of its own into an older one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/rooms/fake_room_client.h"
#include "game/core/modules.h"
#include "game/online/message_find_opponent.h"
#include "game/online/network_magnager.h"
#include "game/online/run_effect_view_enemy.h"

namespace lw {
namespace {

using M = Modules;
using rooms::Argument;
using rooms::FakeRoomClient;
using rooms::PlayerInfo;
using rooms::Procedure;
using rooms::Target;

// Plays both roles of a two-player room against a fake room client. Tests feed the manager service
// events and procedure calls through the fake, then read what it asked for in requests, what it
// called in calls, and what it changed in the shared modules. Nothing answers by itself: after a
// request such as leaving, the test has to deliver the service's reply. The quick match tests add
// the search dialog and let frames pass, since its decisions take time.
constexpr std::uint32_t kMaster = 11, kJoiner = 22, kStranger = 33;

class NetworkMagnagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModules();
        M::namePlayOnline = "Me";
        auto client = std::make_unique<FakeRoomClient>();
        // Taken before the client is moved into the manager, which owns it from then on. The
        // pointer is only borrowed and must not be used once the manager is gone.
        fake_ = client.get();
        GameObject& holder = world_.Create("NetworkManager");
        network_ = &holder.AddBehaviour<NetworkMagnager>(std::move(client), std::vector<std::string>{"127.0.0.1:5055"});
        GameObject& panel = world_.Create("PanelViewEnemy");
        view_ = &panel.AddBehaviour<RunEffectViewEnemy>();
        M::panelViewEnemy = panel.Ref();
        Frames(1);
        // Only asks for the connection. Each test then chooses the role by letting the service
        // answer with AsMaster or AsJoiner.
        network_->Connect();
    }
    void TearDown() override { ResetModules(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world_.Step(1.0 / 60.0);
    }
    // This player is the master with a second player in the room.
    void AsMaster() {
        // The id given here is this player's own, so in this role kMaster is the player under test
        // and kJoiner is the other one.
        fake_->ServiceConnects(kMaster);
        fake_->ServiceCreatesRoom("Room1");
        fake_->OtherPlayerJoins({kJoiner, "Bob"});
    }
    // This player joined the master's room.
    void AsJoiner() {
        // The roles are swapped: this player is kJoiner, and the master comes first in the list of
        // players.
        fake_->ServiceConnects(kJoiner);
        fake_->ServiceJoinsRoom("Room1", {{kMaster, "Ann"}, {kJoiner, "Me"}});
    }
    // Delivers a call as if the service had passed it on. The sender can be any id, even one that
    // is not in the room, which is how the refusals are tested.
    void Deliver(std::uint32_t sender, const std::string& method, std::vector<Argument> arguments = {},
                 std::uint32_t view = kRoomViewId) {
        fake_->DeliverProcedure({sender, view, method, std::move(arguments)});
    }
    // Searches every call made since the fake was created, so a match may come from an earlier
    // step of the same test.
    bool Sent(const std::string& method, Target target) const {
        for (const auto& call : fake_->calls)
            if (call.method == method && call.target == target) return true;
        return false;
    }
    // Requests also pile up. A test that asks whether something happened again clears
    // fake_->requests first.
    bool Asked(const std::string& request) const {
        return std::find(fake_->requests.begin(), fake_->requests.end(), request) != fake_->requests.end();
    }

    World world_{3};
    FakeRoomClient* fake_ = nullptr;
    NetworkMagnager* network_ = nullptr;
    RunEffectViewEnemy* view_ = nullptr;
};

TEST_F(NetworkMagnagerTest, ConnectsWithTheGameVersionAndCleanedName) {
    EXPECT_TRUE(Asked("connect"));
    EXPECT_EQ(fake_->gameVersion, "v1.0");
    // The name changes after Connect was called and before the service answers, and the list still
    // holds the cleaned form: the space and the semicolon are gone. A semicolon left in a name
    // would split it in two when the list is sent as text.
    M::namePlayOnline = "A n;n";
    fake_->ServiceConnects(kMaster);
    fake_->ServiceCreatesRoom("R");
    EXPECT_EQ(M::listNamePlayer, (StringList{"Ann"}));
}

// Who may call what: a refused call changes nothing and is counted.
TEST_F(NetworkMagnagerTest, RunsOnlyKnownProceduresWithTheirKindsFromTheirSenders) {
    // Each row changes one thing about a call, such as the sender, the argument kind, the argument
    // count or the view, so a wrong result points at a single rule.
    const struct {
        bool master;  // the receiving player's role
        std::uint32_t sender;
        const char* method;
        std::vector<Argument> arguments;
        std::uint32_t view;
        bool runs;
    } cases[] = {
        {false, kMaster, "SendJoinRoom", {Argument::Text("Ann;Me")}, kRoomViewId, true},
        {false, kJoiner, "SendJoinRoom", {Argument::Text("Ann;Me")}, kRoomViewId, false},    // itself
        {false, kStranger, "SendJoinRoom", {Argument::Text("Ann;Me")}, kRoomViewId, false},  // not in the room
        {false, kMaster, "SendJoinRoom", {Argument::Bytes("Ann;Me")}, kRoomViewId, false},
        {false, kMaster, "SendJoinRoom", {}, kRoomViewId, false},
        {false, kMaster, "SendJoinRoom", {Argument::Text("A"), Argument::Text("B")}, kRoomViewId, false},
        {false, kMaster, "SendJoinRoom", {Argument::Text("Ann;Me")}, 2, false},  // another view
        {false, kMaster, "SendKickPlayer", {Argument::Text("Me")}, kRoomViewId, true},
        {false, kMaster, "SendSyncServer", {}, kRoomViewId, true},
        {false, kMaster, "SendStartGame", {Argument::Text("x")}, kRoomViewId, false},
        {false, kMaster, "DropTables", {}, kRoomViewId, false},
        {false, kMaster, "", {}, kRoomViewId, false},
        {false, kMaster, "AskJoinRoom", {Argument::Text("Ann")}, kRoomViewId, false},  // the joiner's procedure
        {true, kJoiner, "AskJoinRoom", {Argument::Text("Bob")}, kRoomViewId, true},
        {true, kMaster, "AskJoinRoom", {Argument::Text("Bob")}, kRoomViewId, false},
        {true, kStranger, "AskJoinRoom", {Argument::Text("Eve")}, kRoomViewId, false},
        {true, kJoiner, "SendSyncClient", {}, kRoomViewId, true},
        {true, kStranger, "SendSyncClient", {}, kRoomViewId, false},
        {true, kJoiner, "SendStartGame", {}, kRoomViewId, false},  // the master's procedure
        {true, kJoiner, "SendKickPlayer", {Argument::Text("Me")}, kRoomViewId, false},
        {true, kJoiner, "SendSyncAvatar", {Argument::Text("not bytes")}, kRoomViewId, false},
        {true, kJoiner, "SendSyncAvatar", {Argument::Bytes("not a jpeg")}, kRoomViewId, true},
        {true, kJoiner, "SendNullAvatar", {}, kRoomViewId, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " from " + std::to_string(c.sender));
        // Takes the player out of the previous case's room, so that every case joins afresh in its
        // own role.
        fake_->ServiceDrops();
        c.master ? AsMaster() : AsJoiner();
        // The counter runs on across cases, so only the difference belongs to this one.
        const int refused = network_->refusedProcedures;
        Deliver(c.sender, c.method, c.arguments, c.view);
        // Running means only that the call was accepted. Avatar bytes that are not a JPEG count as
        // run here, because the kinds of the arguments are right.
        EXPECT_EQ(network_->refusedProcedures - refused, c.runs ? 0 : 1);
    }
}

TEST_F(NetworkMagnagerTest, RefusedCallsHaveNoEffect) {
    AsJoiner();
    // A known starting list, so that a refused SendJoinRoom would show if it replaced the names.
    M::listNamePlayer = {"Ann", "Me"};
    Deliver(kStranger, "SendKickPlayer", {Argument::Text("Me")});
    Deliver(kJoiner, "SendStartGame");
    Deliver(kStranger, "SendJoinRoom", {Argument::Text("Eve;Me")});
    EXPECT_FALSE(Asked("leave"));
    EXPECT_FALSE(M::startViewOnline);
    EXPECT_EQ(M::listNamePlayer, (StringList{"Ann", "Me"}));
}

TEST_F(NetworkMagnagerTest, MasterRebuildsThePlayerListFromItselfAndTheJoiner) {
    AsMaster();
    // Names left over from before. They must vanish, because the master builds the list anew
    // instead of appending to it.
    M::listNamePlayer = {"Me", "Old", "Older"};
    Deliver(kJoiner, "AskJoinRoom", {Argument::Text("B o;b")});
    EXPECT_EQ(M::listNamePlayer, (StringList{"Me", "Bob"}));
    ASSERT_FALSE(fake_->calls.empty());
    const auto& answer = fake_->calls.back();
    EXPECT_EQ(answer.method, "SendJoinRoom");
    EXPECT_EQ(answer.target, Target::Other);
    EXPECT_EQ(answer.arguments, (std::vector<Argument>{Argument::Text("Me;Bob")}));
    // Asking twice must not add Bob a second time.
    Deliver(kJoiner, "AskJoinRoom", {Argument::Text("Bob")});
    EXPECT_EQ(M::listNamePlayer, (StringList{"Me", "Bob"}));
}

TEST_F(NetworkMagnagerTest, JoinerTakesTheMastersListAndAsksToJoin) {
    AsJoiner();
    EXPECT_TRUE(Sent("AskJoinRoom", Target::Master));
    // The received text is split at semicolons, cut to two names and cleaned name by name. In the
    // last row the space goes and so do both bytes of the accented letter, leaving Ann and M.
    const struct {
        const char* text;
        StringList list;
    } cases[] = {
        {"Ann;Me", {"Ann", "Me"}},
        {"Ann", {"Ann"}},
        {"Ann;Me;Eve;Mallory", {"Ann", "Me"}},  // rooms hold two
        {"A nn;M\xC3\xA9", {"Ann", "M"}},
    };
    for (const auto& c : cases) {
        Deliver(kMaster, "SendJoinRoom", {Argument::Text(c.text)});
        EXPECT_EQ(M::listNamePlayer, c.list) << c.text;
    }
}

TEST_F(NetworkMagnagerTest, KickLeavesOnlyForTheOwnName) {
    AsJoiner();
    // The master's kick reaches the other player with a name in it, so the receiver has to compare
    // that name with its own before it leaves.
    Deliver(kMaster, "SendKickPlayer", {Argument::Text("Someone")});
    EXPECT_FALSE(Asked("leave"));
    Deliver(kMaster, "SendKickPlayer", {Argument::Text("Me")});
    EXPECT_TRUE(Asked("leave"));
}

TEST_F(NetworkMagnagerTest, HandshakeFromMasterToBothRunning) {
    AsMaster();
    // One call by the master closes the room to newcomers, creates its streamed object and tells
    // the joiner to do the same.
    network_->StartGame();
    EXPECT_TRUE(Asked("close"));
    EXPECT_TRUE(Asked("instantiate PreSyncServer"));
    EXPECT_TRUE(Sent("SendSyncServer", Target::Other));
    EXPECT_TRUE(network_->syncWrite);
    // The joiner's object arrives before its SendSyncClient, the order in which the joining side
    // sends them.
    fake_->DeliverInstantiated(0x160001, "PreSyncClient", kJoiner);
    Deliver(kJoiner, "SendSyncClient");
    EXPECT_TRUE(network_->syncRead);
    EXPECT_TRUE(Sent("SendStartGame", Target::All));
    // Target::All includes the caller, so the master's own call comes back to it through the
    // service. The test delivers that copy by hand, and the race is running once it has arrived.
    Deliver(kMaster, "SendStartGame");
    EXPECT_TRUE(M::startViewOnline);
}

TEST_F(NetworkMagnagerTest, HandshakeOnTheJoiningSide) {
    AsJoiner();
    network_->StartGame();  // not the master: nothing
    EXPECT_FALSE(Asked("close"));
    fake_->DeliverInstantiated(0x0B0001, "PreSyncServer", kMaster);
    fake_->DeliverInstantiated(0x0B0002, "Anything", kMaster);  // not a streaming template
    // The master's object is already there when this arrives. The joiner then reads from it,
    // creates its own object and reports back to the master alone.
    Deliver(kMaster, "SendSyncServer");
    EXPECT_TRUE(network_->syncRead);
    EXPECT_TRUE(Asked("instantiate PreSyncClient"));
    EXPECT_TRUE(Sent("SendSyncClient", Target::Master));
    Deliver(kMaster, "SendStartGame");
    EXPECT_TRUE(M::startViewOnline);
}

TEST_F(NetworkMagnagerTest, OtherPlayerLeavingARaceIsAWinAndLeavesTheRoom) {
    AsMaster();
    // An active panel together with startViewOnline is what makes a race under way for these
    // tests.
    M::panelViewEnemy.Get()->SetActive(true);
    M::startViewOnline = true;
    fake_->OtherPlayerLeaves();
    EXPECT_EQ(view_->RaceResult(), "win");
    EXPECT_EQ(M::winNow, 1);
    EXPECT_TRUE(Asked("leave"));
    // Leaving one's own room during a race normally counts as a loss, so the result already set
    // has to hold against this second event.
    fake_->ServiceLeavesRoom();  // the own leave after the win keeps the win
    EXPECT_EQ(view_->RaceResult(), "win");
    EXPECT_EQ(M::loseNow, 0);
    EXPECT_TRUE(M::listNamePlayer.empty());
}

TEST_F(NetworkMagnagerTest, OwnLeaveDuringARaceIsALoss) {
    AsJoiner();
    M::panelViewEnemy.Get()->SetActive(true);
    M::startViewOnline = true;
    M::totalWin = 5;
    // Cancelling only sends the request. The loss is checked after the service confirms that the
    // player has left.
    network_->CancelRoom();
    EXPECT_TRUE(Asked("leave"));
    fake_->ServiceLeavesRoom();
    EXPECT_EQ(view_->RaceResult(), "lose");
    EXPECT_EQ(M::loseNow, 1);
    // A loss leaves the total of wins as it was.
    EXPECT_EQ(M::totalWin, 5);
}

TEST_F(NetworkMagnagerTest, LostServiceDuringARaceIsBrokenAndLost) {
    AsJoiner();
    M::panelViewEnemy.Get()->SetActive(true);
    M::startViewOnline = true;
    M::listNamePlayer = {"Ann", "Me"};
    fake_->ServiceDrops();
    // A lost connection is counted in failNow and also shown as a lost race, unlike a leave by
    // choice.
    EXPECT_EQ(M::failNow, 1);
    EXPECT_EQ(view_->RaceResult(), "lose");
    EXPECT_TRUE(M::listNamePlayer.empty());
    EXPECT_FALSE(network_->InRoom());
    // Outside a race a lost connection breaks nothing.
    network_->Connect();
    AsJoiner();
    M::startViewOnline = false;
    fake_->ServiceDrops();
    // Still 1 from the first drop, so the second one added nothing.
    EXPECT_EQ(M::failNow, 1);
}

// The quick match's dialog beside the manager; this player's random join
// fails, so it makes a room and waits there alone.
class QuickMatchTest : public NetworkMagnagerTest {
protected:
    // Different from kMaster and kJoiner, so that this player can meet either of them in a room.
    static constexpr std::uint32_t kOwn = 44;

    void SetUp() override {
        // Has to come first, because it creates the world objects and the manager that the dialog
        // is attached to below.
        NetworkMagnagerTest::SetUp();
        GameObject& box = world_.Create("MessageFindOpponent");
        find_ = &box.AddBehaviour<MessageFindOpponent>();
        network_->messageFindBox = box.Ref();
        Frames(1);
    }
    // Follows the order of a real search: connected, dialog opened, random join refused, own room
    // created. The player ends up as the only one in the named room.
    void WaitAloneIn(const std::string& room) {
        fake_->ServiceConnects(kOwn);
        find_->Object().SetActive(true);
        find_->CallStart();
        fake_->ServiceFailsRandomJoin();
        fake_->ServiceCreatesRoom(room);
    }

    MessageFindOpponent* find_ = nullptr;
};

// Only the younger of two waiting rooms moves, so two searches never cross.
TEST_F(QuickMatchTest, AloneInItsRoomMovesOnlyIntoAnOlderRoomThatWaits) {
    // As many rooms as a list can hold, none of them Room2. The own room is then taken to lie past
    // the end, younger than all of those listed, so moving is right. A shorter list without Room2
    // proves nothing about age, and the player stays.
    std::vector<rooms::RoomInfo> fullList;
    for (std::size_t i = 0; i < rooms::kMaxListedRooms; ++i) fullList.push_back({"Old" + std::to_string(i), 1, 2});
    const struct {
        const char* what;
        std::vector<rooms::RoomInfo> list;  // oldest first; this player's room is Room2
        bool moves;
    } cases[] = {
        {"an older room waits", {{"Room1", 1, 2}, {"Room2", 1, 2}}, true},
        {"only a younger room waits", {{"Room2", 1, 2}, {"Room3", 1, 2}}, false},
        {"the older room is full", {{"Room1", 2, 2}, {"Room2", 1, 2}, {"Room3", 1, 2}}, false},
        {"the list came before the room", {{"Room1", 1, 2}}, false},
        {"no list yet", {}, false},
        {"the room is beyond a full list", fullList, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fake_->ServiceDrops();
        // Requests are kept across cases. Without this the leave of the first case would still be
        // found in the second.
        fake_->requests.clear();
        WaitAloneIn("Room2");
        fake_->SetRoomList(c.list);
        // Two seconds of frames, long enough for the dialog to look at the list and act on it.
        Frames(120);
        EXPECT_EQ(Asked("leave"), c.moves);
        // Staying, it keeps the list fresh for the next look.
        EXPECT_EQ(Asked("list"), !c.moves);
    }
}

TEST_F(QuickMatchTest, LeavesForTheOlderRoomAndMeetsItsPlayer) {
    WaitAloneIn("Room2");
    // The request ends after the space: no name is given, and the service picks one.
    EXPECT_TRUE(Asked("create "));
    fake_->SetRoomList({{"Room1", 1, 2}, {"Room2", 1, 2}});
    Frames(120);
    // Counts the requests instead of only finding one, because the dialog keeps running while the
    // leave is pending and must not ask again.
    ASSERT_EQ(std::count(fake_->requests.begin(), fake_->requests.end(), "leave"), 1);
    // The search began with a random join, so the old requests have to go before checking that a
    // new one follows the leave.
    fake_->requests.clear();
    fake_->ServiceLeavesRoom();
    EXPECT_TRUE(find_->Object().ActiveSelf());
    EXPECT_TRUE(Asked("random"));
    fake_->ServiceJoinsRoom("Room1", {{kMaster, "Ann"}, {kOwn, "Me"}});
    EXPECT_TRUE(Sent("AskJoinRoom", Target::Master));
    Frames(70);
    EXPECT_TRUE(Sent("SendNullAvatar", Target::Other));  // the countdown began
    EXPECT_FALSE(Asked("leave"));
}

TEST_F(QuickMatchTest, ClosedWhileLeavingEndsTheSearch) {
    WaitAloneIn("Room2");
    fake_->SetRoomList({{"Room1", 1, 2}, {"Room2", 1, 2}});
    Frames(120);
    ASSERT_TRUE(Asked("leave"));
    // Closes the dialog in the gap between asking to leave and the service's confirmation. The
    // confirmation would otherwise start the next random join.
    find_->ButtonCloseBox();
    fake_->ServiceLeavesRoom();
    EXPECT_FALSE(find_->Object().ActiveSelf());
    fake_->requests.clear();
    // Three more seconds, in which a closed dialog must not ask the service for anything.
    Frames(180);
    EXPECT_TRUE(fake_->requests.empty());
}

// Whether the opponent closed its dialog or moved on, this one leaves the
// room and searches again instead of closing or starting a race alone.
TEST_F(QuickMatchTest, OpponentLeavingBeforeTheRaceSendsTheSearchBackToARandomJoin) {
    WaitAloneIn("Room1");
    fake_->OtherPlayerJoins({kJoiner, "Bob"});
    // A little over one second, enough for the dialog to notice the second player and begin.
    Frames(70);
    ASSERT_TRUE(Sent("SendNullAvatar", Target::Other));  // the countdown began
    fake_->OtherPlayerLeaves();
    EXPECT_TRUE(Asked("leave"));
    // Four seconds, longer than a countdown from 3 would need, so a countdown that was not stopped
    // would have started the race by now.
    Frames(240);
    EXPECT_FALSE(Asked("close")) << "no race starts in an empty room";
    fake_->requests.clear();
    fake_->ServiceLeavesRoom();
    EXPECT_TRUE(find_->Object().ActiveSelf());
    // Back at its starting value, so the next opponent gets a full countdown and not the rest of
    // this one.
    EXPECT_EQ(find_->countTime, 3);
    EXPECT_TRUE(Asked("random"));
}

TEST_F(NetworkMagnagerTest, DataArraysJoinAndSplit) {
    EXPECT_EQ(NetworkMagnager::ImportDataArray({"a", "b", "c"}, ";"), "a;b;c");
    EXPECT_EQ(NetworkMagnager::ImportDataArray({}, ";"), "");
    // Each character of the second argument separates on its own: both the semicolon and the comma
    // split the text.
    EXPECT_EQ(NetworkMagnager::ExportDataArray("a;b,c", ";,"), (StringList{"a", "b", "c"}));
    // Empty parts are kept, so two separators give three entries and positions in the list stay
    // meaningful.
    EXPECT_EQ(NetworkMagnager::ExportDataArray("a;;", ";"), (StringList{"a", "", ""}));
}

}  // namespace
}  // namespace lw
