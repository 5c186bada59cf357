// The room wire format: every message type survives a round trip, and
// packets that do not match their declared layout are refused.
#include <gtest/gtest.h>

#include "engine/rooms/room_wire.h"

namespace lw::rooms {
namespace {

// Checks the encoder and decoder against each other, starting from one message with every kind of
// field filled in. The round trip encodes that sample as each type in turn and compares bytes
// after decoding and encoding again. The malformed cases begin with a packet that decodes, damage
// one property and expect Decode to return nothing.
Message Sample(MessageType type) {
    Message m;
    m.type = type;
    m.sequence = 7;
    m.text = "RoomA";
    m.name = "Play42";
    m.id = 0x01020304;
    m.master = 9;
    m.viewId = 1;
    m.owner = 3;
    m.target = Target::Master;
    m.refusedOp = RefusedOp::JoinRoom;
    m.reason = RefusedReason::RoomFull;
    m.method = "SendJoinRoom";
    // The length is given explicitly because the bytes begin with a zero, where a plain literal
    // would end. Zero and high bytes must survive the trip like any others.
    m.arguments = {Argument::Text("a;b"), Argument::Bytes(std::string("\0\xff\x10", 3))};
    m.rooms = {{"R1", 1, 2}, {"R2", 2, 2}};
    m.players = {{1, "A"}, {2, "B"}};
    m.bytes = std::string("\x01\x00\x02", 3);
    return m;
}

TEST(RoomWire, EveryTypeRoundTripsItsOwnFields) {
    // Covers every nonzero value that fits in one byte, so the unassigned types are tested too.
    for (int t = 1; t <= 255; ++t) {
        const auto type = static_cast<MessageType>(t);
        const std::string packet = Encode(Sample(type));
        const auto back = Decode(packet);
        // A type added to the protocol must be added to these ranges as well, or this test fails
        // for it.
        const bool known = (t >= 1 && t <= 10) || (t >= 64 && t <= 76);
        ASSERT_EQ(back.has_value(), known) << "type " << t;
        if (!known) continue;
        EXPECT_EQ(back->type, type);
        EXPECT_EQ(back->sequence, 7u);
        // Comparing bytes covers whichever fields a type carries without listing them per type.
        // Fields the type does not carry are not in the packet and need not come back.
        EXPECT_EQ(Encode(*back), packet) << "type " << t << " does not re-encode to the same bytes";
    }
}

TEST(RoomWire, MalformedPacketsAreRefused) {
    const std::string good = Encode(Sample(MessageType::CallProcedure));
    std::string wrongVersion = good;
    wrongVersion[0] = 2;
    std::string longerThanDeclared = good + "x";
    std::string tooManyArguments = Encode(Sample(MessageType::CallProcedure));
    // target(1) view(4) method(1+12) then the argument count
    tooManyArguments[kHeaderSize + 1 + 4 + 1 + 12] = static_cast<char>(kMaxArguments + 1);
    std::string badTarget = good;
    badTarget[kHeaderSize] = 3;
    Message longName = Sample(MessageType::JoinRoom);
    longName.text.assign(kMaxNameBytes + 1, 'x');
    Message threePlayers = Sample(MessageType::Joined);
    std::string joined = Encode(threePlayers);
    // The name takes 1 + 5 bytes for RoomA and the master 4, so the count is at offset 10 of the
    // payload.
    joined[kHeaderSize + 1 + 5 + 4] = 3;  // the player count after the name and master

    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"header only, payload missing", good.substr(0, kHeaderSize)},
        {"cut in the middle", good.substr(0, good.size() - 2)},
        {"bytes after the payload", longerThanDeclared},
        {"another version", wrongVersion},
        {"too many arguments", tooManyArguments},
        {"unknown target", badTarget},
        {"name longer than allowed", Encode(longName)},
        {"more players than a room holds", joined},
    };
    for (const auto& [what, packet] : cases) EXPECT_FALSE(Decode(packet).has_value()) << what;
}

}  // namespace
}  // namespace lw::rooms
