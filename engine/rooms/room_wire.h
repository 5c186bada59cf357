// The room service's wire format, shared by the engine's room client and the
// laneway-rooms server: one message per ENet packet, a fixed header, then a
// payload whose layout is fixed by the message type. Decoding checks every
// length against the bytes present and refuses anything left over.
// server/rooms/PROTOCOL.md documents the layouts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lw::rooms {

inline constexpr std::uint8_t kWireVersion = 1;
inline constexpr std::size_t kHeaderSize = 10;  // version, type, sequence, payload length

// ENet channels: control and procedure calls, then state streaming. Each is
// reliable and ordered, and each has its own sequence numbers.
inline constexpr std::uint8_t kControlChannel = 0;
inline constexpr std::uint8_t kStateChannel = 1;
inline constexpr std::size_t kChannelCount = 2;

enum class MessageType : std::uint8_t {
    // client → server
    Hello = 1,
    ListRooms = 2,
    CreateRoom = 3,
    JoinRoom = 4,
    JoinRandom = 5,
    LeaveRoom = 6,
    CloseRoom = 7,
    CallProcedure = 8,
    Instantiate = 9,
    WriteState = 10,
    // server → client
    Welcome = 64,
    RoomList = 65,
    Created = 66,
    Joined = 67,
    Refused = 68,
    RandomJoinFailed = 69,
    PlayerJoined = 70,
    PlayerLeft = 71,
    Left = 72,
    Procedure = 73,
    Instantiated = 74,
    State = 75,
    ServerStopping = 76,
};

// What a refusal answers and why, so the client can tell its callers.
enum class RefusedOp : std::uint8_t { Hello = 1, CreateRoom = 2, JoinRoom = 3, Instantiate = 4 };
enum class RefusedReason : std::uint8_t {
    VersionMismatch = 1,
    NameTaken = 2,
    RoomFull = 3,
    RoomClosed = 4,
    NoSuchRoom = 5,
    RoomLimit = 6,
    BadName = 7,
    WrongState = 8,
    IdTaken = 9,
};

enum class Target : std::uint8_t { Other = 0, Master = 1, All = 2 };

struct Argument {
    enum class Kind : std::uint8_t { Text = 0, Bytes = 1 };
    Kind kind = Kind::Text;
    std::string data;  // text or raw bytes

    static Argument Text(std::string s) { return {Kind::Text, std::move(s)}; }
    static Argument Bytes(std::string b) { return {Kind::Bytes, std::move(b)}; }
    bool operator==(const Argument&) const = default;
};

struct RoomInfo {
    std::string name;
    std::uint8_t players = 0;
    std::uint8_t maxPlayers = 0;
    bool operator==(const RoomInfo&) const = default;
};

struct PlayerInfo {
    std::uint32_t id = 0;
    std::string name;
    bool operator==(const PlayerInfo&) const = default;
};

// One decoded message. Only the fields of its type are meaningful.
struct Message {
    MessageType type{};
    std::uint32_t sequence = 0;

    std::string text;        // Hello: game version; Create/Join/Created/Joined: room name; Instantiate(d): template
    std::string name;        // Hello: player name
    std::uint32_t id = 0;    // Welcome: own id; PlayerJoined/Left: player; Procedure: sender; State/Instantiate: object
    std::uint32_t master = 0;        // Joined, PlayerLeft: the master after the change
    std::uint32_t viewId = 0;        // CallProcedure/Procedure
    std::uint32_t owner = 0;         // Instantiated
    Target target = Target::Other;   // CallProcedure
    RefusedOp refusedOp{};           // Refused
    RefusedReason reason{};          // Refused
    std::string method;              // CallProcedure/Procedure
    std::vector<Argument> arguments; // CallProcedure/Procedure
    std::vector<RoomInfo> rooms;     // RoomList
    std::vector<PlayerInfo> players; // Joined
    std::string bytes;               // WriteState/State payload
};

// Largest counts a message may declare; larger ones are refused as malformed.
inline constexpr std::size_t kMaxArguments = 16;
inline constexpr std::size_t kMaxListedRooms = 255;
inline constexpr std::size_t kMaxRoomPlayers = 2;
inline constexpr std::size_t kMaxNameBytes = 64;

std::string Encode(const Message& message);

// nullopt for anything that does not match its declared layout exactly.
std::optional<Message> Decode(std::string_view packet);

bool IsClientMessage(MessageType type);

}  // namespace lw::rooms
