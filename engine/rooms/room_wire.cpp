// Encoding and strict decoding of room-service messages (little-endian).
#include "engine/rooms/room_wire.h"

#include <limits>

namespace lw::rooms {
namespace {

// Turns a Message into bytes and back, refusing input that does not fit its layout exactly. Encode
// builds the payload with one Writer, then puts a header of version, type, sequence and payload
// length in front. Decode reads that header, compares the length with what actually arrived, and
// parses the payload with a Reader that must end up empty. WritePayload and ReadPayload describe
// the same layouts from both sides, so a field changed in one must change in the other, in the
// same order.
class Writer {
public:
    void U8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void U32(std::uint32_t v) {
        // Lowest byte first, whatever the machine's own order: 0x01020304 is written as 04 03 02
        // 01.
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    void Short(std::string_view s) {  // names and methods: one length byte
        // One byte can't express more than 255, so a longer text is cut; length and bytes both use
        // n and therefore agree.
        const std::size_t n = std::min<std::size_t>(s.size(), 255);
        U8(static_cast<std::uint8_t>(n));
        out_.append(s.substr(0, n));
    }
    // Four length bytes and no cut, for argument data and object state that may exceed 255 bytes.
    void Long(std::string_view s) {
        U32(static_cast<std::uint32_t>(s.size()));
        out_.append(s);
    }
    // Gives write access so that Encode can append the payload and move the result out without a
    // copy.
    std::string& Out() { return out_; }

private:
    std::string out_;
};

// Walks over a packet it does not own; the bytes must outlive it. Reads check the remaining size
// before touching the data and drop what they consumed from the front.
class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}
    bool U8(std::uint8_t& v) {
        if (in_.size() < 1) return Fail();
        v = static_cast<std::uint8_t>(in_[0]);
        in_.remove_prefix(1);
        return true;
    }
    bool U32(std::uint32_t& v) {
        if (in_.size() < 4) return Fail();
        v = 0;
        // The cast to an unsigned byte comes first because char may be signed: 0xFF would
        // otherwise widen to 0xFFFFFFFF and overwrite the other bytes.
        for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<std::uint8_t>(in_[i])) << (8 * i);
        in_.remove_prefix(4);
        return true;
    }
    bool Short(std::string& s, std::size_t limit = kMaxNameBytes) {
        std::uint8_t n = 0;
        // A length above the limit fails even if that many bytes are present; the size check then
        // keeps the view within the packet.
        if (!U8(n) || n > limit || in_.size() < n) return Fail();
        s.assign(in_.substr(0, n));
        in_.remove_prefix(n);
        return true;
    }
    bool Long(std::string& s) {
        std::uint32_t n = 0;
        // The length comes from the sender, so it is compared with the bytes left before the
        // string is allocated.
        if (!U32(n) || in_.size() < n) return Fail();
        s.assign(in_.substr(0, n));
        in_.remove_prefix(n);
        return true;
    }
    // Requires that no read failed and that nothing is left over, so a valid payload with one
    // extra byte is refused.
    bool Done() const { return ok_ && in_.empty(); }

private:
    // Returns false so that reads can end with it; ok_ never goes back to true.
    bool Fail() { return ok_ = false; }
    std::string_view in_;
    bool ok_ = true;
};

// These three checks run on the raw byte before it is cast to its enum. Their upper bounds name an
// enumerator, so a value added beyond it is refused until the bound moves.
bool ValidTarget(std::uint8_t t) { return t <= static_cast<std::uint8_t>(Target::All); }
// Zero is refused here and in ValidReason.
bool ValidOp(std::uint8_t v) { return v >= 1 && v <= static_cast<std::uint8_t>(RefusedOp::Instantiate); }
bool ValidReason(std::uint8_t v) { return v >= 1 && v <= static_cast<std::uint8_t>(RefusedReason::IdTaken); }

void WriteArguments(Writer& w, const std::vector<Argument>& args) {
    // The count and the loop below share one cap, so the count matches the arguments written;
    // those past kMaxArguments are left out.
    w.U8(static_cast<std::uint8_t>(std::min(args.size(), kMaxArguments)));
    for (std::size_t i = 0; i < args.size() && i < kMaxArguments; ++i) {
        w.U8(static_cast<std::uint8_t>(args[i].kind));
        w.Long(args[i].data);
    }
}

bool ReadArguments(Reader& r, std::vector<Argument>& args) {
    std::uint8_t count = 0;
    // Checked before the resize, so a bad count can't cause an allocation.
    if (!r.U8(count) || count > kMaxArguments) return false;
    args.resize(count);
    for (auto& a : args) {
        std::uint8_t kind = 0;
        // Kind numbers run from 0 to Kind::Bytes; a higher one rejects the whole message.
        if (!r.U8(kind) || kind > static_cast<std::uint8_t>(Argument::Kind::Bytes)) return false;
        a.kind = static_cast<Argument::Kind>(kind);
        if (!r.Long(a.data)) return false;
    }
    return true;
}

// Fields have no tags on the wire: their order here is the format. Types without fields write
// nothing, which gives a length of 0.
void WritePayload(Writer& w, const Message& m) {
    switch (m.type) {
        case MessageType::Hello: w.Short(m.text); w.Short(m.name); break;
        case MessageType::ListRooms:
        case MessageType::JoinRandom:
        case MessageType::LeaveRoom:
        case MessageType::CloseRoom:
        case MessageType::RandomJoinFailed:
        case MessageType::Left:
        case MessageType::ServerStopping: break;
        case MessageType::CreateRoom:
        case MessageType::JoinRoom:
        case MessageType::Created: w.Short(m.text); break;
        case MessageType::CallProcedure:
            w.U8(static_cast<std::uint8_t>(m.target));
            w.U32(m.viewId);
            w.Short(m.method);
            WriteArguments(w, m.arguments);
            break;
        case MessageType::Procedure:
            w.U32(m.id);
            w.U32(m.viewId);
            w.Short(m.method);
            WriteArguments(w, m.arguments);
            break;
        case MessageType::Instantiate: w.U32(m.id); w.Short(m.text); break;
        case MessageType::Instantiated: w.U32(m.id); w.U32(m.owner); w.Short(m.text); break;
        case MessageType::WriteState:
        case MessageType::State: w.U32(m.id); w.Long(m.bytes); break;
        case MessageType::Welcome: w.U32(m.id); break;
        case MessageType::RoomList:
            // Count and loop use the same cap, so a longer list is shortened and still decodes.
            w.U8(static_cast<std::uint8_t>(std::min(m.rooms.size(), kMaxListedRooms)));
            for (std::size_t i = 0; i < m.rooms.size() && i < kMaxListedRooms; ++i) {
                w.Short(m.rooms[i].name);
                w.U8(m.rooms[i].players);
                w.U8(m.rooms[i].maxPlayers);
            }
            break;
        case MessageType::Joined:
            w.Short(m.text);
            w.U32(m.master);
            w.U8(static_cast<std::uint8_t>(std::min(m.players.size(), kMaxRoomPlayers)));
            for (std::size_t i = 0; i < m.players.size() && i < kMaxRoomPlayers; ++i) {
                w.U32(m.players[i].id);
                w.Short(m.players[i].name);
            }
            break;
        case MessageType::Refused:
            w.U8(static_cast<std::uint8_t>(m.refusedOp));
            w.U8(static_cast<std::uint8_t>(m.reason));
            break;
        case MessageType::PlayerJoined: w.U32(m.id); w.Short(m.name); break;
        case MessageType::PlayerLeft: w.U32(m.id); w.U32(m.master); break;
    }
}

// On false the Message may be partly filled; Decode then discards it.
bool ReadPayload(Reader& r, Message& m) {
    std::uint8_t byte = 0;
    switch (m.type) {
        case MessageType::Hello: return r.Short(m.text) && r.Short(m.name);
        case MessageType::ListRooms:
        case MessageType::JoinRandom:
        case MessageType::LeaveRoom:
        case MessageType::CloseRoom:
        case MessageType::RandomJoinFailed:
        case MessageType::Left:
        case MessageType::ServerStopping: return true;
        case MessageType::CreateRoom:
        case MessageType::JoinRoom:
        case MessageType::Created: return r.Short(m.text);
        case MessageType::CallProcedure:
            if (!r.U8(byte) || !ValidTarget(byte)) return false;
            m.target = static_cast<Target>(byte);
            // The && chain reads left to right and stops at the first failure, so the order of the
            // calls is the field order.
            return r.U32(m.viewId) && r.Short(m.method) && ReadArguments(r, m.arguments);
        case MessageType::Procedure:
            return r.U32(m.id) && r.U32(m.viewId) && r.Short(m.method) && ReadArguments(r, m.arguments);
        case MessageType::Instantiate: return r.U32(m.id) && r.Short(m.text);
        case MessageType::Instantiated: return r.U32(m.id) && r.U32(m.owner) && r.Short(m.text);
        case MessageType::WriteState:
        case MessageType::State: return r.U32(m.id) && r.Long(m.bytes);
        case MessageType::Welcome: return r.U32(m.id);
        case MessageType::RoomList: {
            if (!r.U8(byte)) return false;
            // The count is a single byte, so at most 255 entries are allocated before their
            // contents are read.
            m.rooms.resize(byte);
            for (auto& room : m.rooms) {
                if (!r.Short(room.name) || !r.U8(room.players) || !r.U8(room.maxPlayers)) return false;
            }
            return true;
        }
        case MessageType::Joined: {
            // The player count is tested last, after the name and master id that precede it on the
            // wire.
            if (!r.Short(m.text) || !r.U32(m.master) || !r.U8(byte) || byte > kMaxRoomPlayers) return false;
            m.players.resize(byte);
            for (auto& p : m.players) {
                if (!r.U32(p.id) || !r.Short(p.name)) return false;
            }
            return true;
        }
        case MessageType::Refused: {
            std::uint8_t reason = 0;
            // Both bytes must pass before either is stored, so m never holds an operation or
            // reason outside its enum.
            if (!r.U8(byte) || !ValidOp(byte) || !r.U8(reason) || !ValidReason(reason)) return false;
            m.refusedOp = static_cast<RefusedOp>(byte);
            m.reason = static_cast<RefusedReason>(reason);
            return true;
        }
        case MessageType::PlayerJoined: return r.U32(m.id) && r.Short(m.name);
        case MessageType::PlayerLeft: return r.U32(m.id) && r.U32(m.master);
    }
    return false;  // an unknown type
}

}  // namespace

// Types 1 to 10 are those a client sends. The bounds are plain numbers, so renumbering MessageType
// means changing them too; the room client uses this to ignore such types from the service.
bool IsClientMessage(MessageType type) {
    return static_cast<std::uint8_t>(type) >= 1 && static_cast<std::uint8_t>(type) <= 10;
}

std::string Encode(const Message& m) {
    Writer payload;
    // Written first because the header needs its size. Created with the text "ab" has the payload
    // 02 'a' 'b', so the length field is 3 and the packet is 10 + 3 = 13 bytes.
    WritePayload(payload, m);
    Writer w;
    w.U8(kWireVersion);
    w.U8(static_cast<std::uint8_t>(m.type));
    w.U32(m.sequence);
    w.U32(static_cast<std::uint32_t>(payload.Out().size()));
    w.Out() += payload.Out();
    return std::move(w.Out());
}

std::optional<Message> Decode(std::string_view packet) {
    // Limited to the header, so a short packet fails in one of the reads below.
    Reader header(packet.substr(0, std::min(packet.size(), kHeaderSize)));
    std::uint8_t version = 0, type = 0;
    std::uint32_t length = 0;
    Message m;
    if (!header.U8(version) || !header.U8(type) || !header.U32(m.sequence) || !header.U32(length)) return std::nullopt;
    // The length must match exactly, neither shorter nor longer. The subtraction can't wrap
    // because the header has already been read in full.
    if (version != kWireVersion || packet.size() - kHeaderSize != length) return std::nullopt;
    // The byte may match no known type; ReadPayload falls through its switch and returns false for
    // it.
    m.type = static_cast<MessageType>(type);
    Reader payload(packet.substr(kHeaderSize));
    if (!ReadPayload(payload, m) || !payload.Done()) return std::nullopt;
    return m;
}

}  // namespace lw::rooms
