// Parsing and validation of chunk files and the scene list. Both formats are
// line oriented so every fault can name its line: "keyword value" or
// "keyword key=value ...", with "#" starting a comment.
#include "game/track/chunk_content.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>
#include <sstream>

#include "engine/content/read_file.h"

namespace lw {
namespace {

// Reads the track's text files into templates and rejects bad content before anything is built
// from it. SplitLines cuts a text into numbered word lists, LineReader converts single words and
// reports faults at its line, and ParseChunk and ParseScenes interpret the keywords. Rules that
// depend on one line are checked there; those that span lines wait until the file is read, and
// those that span chunks wait for ParseScenes. LoadTrackContent runs the whole sequence, chunks
// first. The first fault throws ContentError, so no partial content is returned.
struct Line {
    int number = 0;
    std::vector<std::string> words;
};

// Blank and comment-only lines are dropped but still counted, so numbers match what an editor
// shows. Each returned line has at least one word, which lets the callers read words[0] unchecked.
// For example, "low z=3 # gap" becomes the words "low" and "z=3".
std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    int number = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view raw = text.substr(start, end - start);
        ++number;
        // The cut is made at the first "#" wherever it stands, so a value cannot contain one.
        raw = raw.substr(0, std::min(raw.find('#'), raw.size()));
        Line line{number, {}};
        // Extraction splits on all whitespace, including a carriage return, so files with Windows
        // line ends leave nothing stuck to the last word.
        std::istringstream words{std::string(raw)};
        for (std::string w; words >> w;) line.words.push_back(w);
        if (!line.words.empty()) lines.push_back(std::move(line));
        if (end == text.size()) break;
        start = end + 1;
    }
    return lines;
}

[[noreturn]] void Fail(const std::string& file, int line, const std::string& message) {
    throw ContentError(file, line, message);
}

// Ties conversions to one line so that callers need not pass its number along. It keeps references
// to the file name and the line, so both must outlive it; the parsing loops make a new one for
// each line.
class LineReader {
public:
    LineReader(const std::string& file, const Line& line) : file_(file), line_(line) {}

    // The qualifier is needed: a plain Fail would find this member and not the free function.
    [[noreturn]] void Fail(const std::string& message) const { lw::Fail(file_, line_.number, message); }

    float Float(const std::string& text, const std::string& what) const {
        float value = 0.0f;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The number must use up the whole word. "3m" stops at the "m" and is refused, as are an
        // empty text and a leading "+".
        if (ec != std::errc() || end != text.data() + text.size()) Fail(what + " is not a number: \"" + text + "\"");
        return value;
    }

    // Both bounds are allowed values. "1.5" fails because reading stops at the point, and a number
    // too large for an int is reported as not being a whole number, before the range is looked at.
    int Int(const std::string& text, const std::string& what, int min, int max) const {
        int value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size()) Fail(what + " is not a whole number: \"" + text + "\"");
        if (value < min || value > max)
            Fail(what + " must be from " + std::to_string(min) + " to " + std::to_string(max));
        return value;
    }

    bool Bool(const std::string& text, const std::string& what) const {
        if (text == "yes") return true;
        if (text == "no") return false;
        Fail(what + " must be yes or no, not \"" + text + "\"");
    }

    // The single value of a header line.
    const std::string& Value() const {
        // Counts the keyword too, so two words mean one value.
        if (line_.words.size() != 2) Fail("\"" + line_.words[0] + "\" takes exactly one value");
        return line_.words[1];
    }

private:
    const std::string& file_;
    const Line& line_;
};

// "coin" is not among the names, so a coin cannot be written as an item; coins come from "coins"
// rows.
TypeItems ItemType(const LineReader& reader, const std::string& name) {
    static const std::map<std::string, TypeItems, std::less<>> kTypes{
        {"key", TypeItems::key},           {"sneaker", TypeItems::sneaker},     {"magnet", TypeItems::magnet},
        {"jetpack", TypeItems::jetpack},   {"trampoline", TypeItems::trampoline}, {"xpoint", TypeItems::xpoint},
        {"hoverboard", TypeItems::hoverboard}, {"scoreBooster", TypeItems::scoreBooster},
        {"headStart", TypeItems::headStart}, {"mysteryBox", TypeItems::mysteryBox},
        {"hoverbike", TypeItems::hoverbike}, {"balloon", TypeItems::balloon}, {"missions", TypeItems::missions},
        {"challenge", TypeItems::challenge}, {"roadBonus", TypeItems::roadBonus},
        {"boxBonus", TypeItems::boxBonus},
    };
    const auto found = kTypes.find(name);
    if (found == kTypes.end()) reader.Fail("unknown item type \"" + name + "\"");
    return found->second;
}

// Which keys each object kind accepts, besides the common ones.
bool AcceptsKey(PieceKind kind, std::string_view key) {
    static const std::set<std::string, std::less<>> kCommon{"lane", "z", "show", "id", "other", "standby"};
    // Side walls take everything from the chunk, so each key on such a line is an error.
    if (kind == PieceKind::sides) return false;
    // A trap is always there; it has only its place and its chance to trigger.
    if (kind == PieceKind::trap) return key == "lane" || key == "z" || key == "length" || key == "chance";
    // A row's coins are always shown; a row is only ever someone's alternative.
    if (kind == PieceKind::coins && (key == "show" || key == "other")) return false;
    // Keys shared by the remaining kinds are settled here; the switch adds what is particular to
    // one kind.
    if (kCommon.count(key)) return true;
    switch (kind) {
        case PieceKind::coins: return key == "count" || key == "step" || key == "arc" || key == "y" || key == "air";
        case PieceKind::item: return key == "y" || key == "air";
        case PieceKind::train: return key == "length" || key == "speed" || key == "horn";
        case PieceKind::ramp:
        case PieceKind::trap: return key == "length";
        default: return false;
    }
}

// Works in three steps: set the defaults for the kind, let the keys overwrite them, then check the
// result. The limits come last because they combine several fields, and keys may stand in any
// order. chunkLength must already be known, which ParseChunk ensures.
ChunkPiece ParsePiece(const LineReader& reader, const Line& line, PieceKind kind, float chunkLength) {
    ChunkPiece piece;
    piece.kind = kind;
    piece.line = line.number;
    if (kind == PieceKind::train) piece.length = 20.0f;
    if (kind == PieceKind::ramp) piece.length = 10.0f;
    if (kind == PieceKind::trap) piece.length = kTrapLength;
    // Index of the first key=value word. An item has its type in between, so its keys start one
    // word later.
    std::size_t first = 1;
    if (kind == PieceKind::item) {
        if (line.words.size() < 2) reader.Fail("item needs a type");
        piece.item = ItemType(reader, line.words[1]);
        first = 2;
    }
    if (kind == PieceKind::coins) piece.y = 1.0f;
    if (kind == PieceKind::item) piece.y = 1.2f;
    for (std::size_t i = first; i < line.words.size(); ++i) {
        const std::string& word = line.words[i];
        // Splits at the first "=". A word that starts with "=" has no key and is refused; one that
        // ends with it gives an empty value, which the number and yes/no readers refuse in turn.
        const std::size_t eq = word.find('=');
        if (eq == std::string::npos || eq == 0) reader.Fail("expected key=value, found \"" + word + "\"");
        const std::string key = word.substr(0, eq);
        const std::string value = word.substr(eq + 1);
        // Tested before the assignments, so a key that is valid for another kind is reported and
        // not silently stored. A key given twice passes, and the later value stands.
        if (!AcceptsKey(kind, key)) reader.Fail("\"" + line.words[0] + "\" has no field \"" + key + "\"");
        if (key == "lane") piece.lane = reader.Int(value, "lane", -1, 1);
        else if (key == "z") piece.z = reader.Float(value, "z");
        else if (key == "y") piece.y = reader.Float(value, "y");
        else if (key == "show") piece.show = reader.Int(value, "show", 0, 100);
        else if (key == "id") piece.id = value;
        else if (key == "other") piece.other = value;
        else if (key == "standby") piece.standby = reader.Bool(value, "standby");
        else if (key == "count") piece.count = reader.Int(value, "count", 1, 40);
        else if (key == "step") piece.step = reader.Float(value, "step");
        else if (key == "arc") piece.arc = reader.Float(value, "arc");
        else if (key == "air") piece.air = reader.Bool(value, "air");
        else if (key == "length") piece.length = reader.Float(value, "length");
        else if (key == "speed") piece.speed = reader.Float(value, "speed");
        else if (key == "horn") piece.horn = reader.Int(value, "horn", 0, 100);
        else if (key == "chance") piece.chance = reader.Int(value, "chance", 0, 100);
    }
    // Positions are measured from the middle of the chunk, so a length of 60 allows z from -30 to
    // 30. This tests the piece's own position; how far it reaches matters only for coin rows and
    // traps, below.
    const float half = 0.5f * chunkLength;
    if (kind != PieceKind::sides && (piece.z < -half || piece.z > half))
        reader.Fail("z " + std::to_string(piece.z) + " lies outside the chunk (length " + std::to_string(chunkLength) + ")");
    if (kind == PieceKind::coins) {
        // The gaps number one less than the coins: 10 coins from z = -10 with step 3 end at -10 +
        // 27 = 17, too far for a chunk of length 30 (half is 15) but fine for 40. As the step must
        // be positive, the first coin needs no further check.
        const float last = piece.z + piece.step * float(piece.count - 1);
        if (piece.step <= 0.0f) reader.Fail("step must be positive");
        if (last > half) reader.Fail("the coin row runs past the chunk's end");
    }
    if ((kind == PieceKind::train || kind == PieceKind::ramp || kind == PieceKind::trap) && piece.length <= 0.0f)
        reader.Fail("length must be positive");
    // A trap's z is its middle, so half its length must fit on both sides.
    if (kind == PieceKind::trap && (piece.z - 0.5f * piece.length < -half || piece.z + 0.5f * piece.length > half))
        reader.Fail("the trap runs past the chunk's ends");
    return piece;
}

// Returns a reference to one shared map. ParseChunk compares the result of one call's find with
// another call's end, which is valid only while both belong to the same map.
const std::map<std::string, PieceKind, std::less<>>& PieceKinds() {
    static const std::map<std::string, PieceKind, std::less<>> kKinds{
        {"sides", PieceKind::sides}, {"coins", PieceKind::coins}, {"item", PieceKind::item}, {"low", PieceKind::low},
        {"high", PieceKind::high},   {"train", PieceKind::train}, {"ramp", PieceKind::ramp},
        {"trap", PieceKind::trap},
    };
    return kKinds;
}

// Runs after all pieces are read, since "other" may name a later line. It ensures that ids are
// unique, that an alternative exists and is on stand-by, and that a stand-by piece has no
// alternative of its own, so a replacement is never more than one step long. Several pieces may
// share one alternative.
void CheckAlternatives(const ChunkTemplate& chunk) {
    std::map<std::string, const ChunkPiece*> byId;
    for (const ChunkPiece& p : chunk.pieces) {
        if (p.id.empty()) continue;
        // emplace leaves the earlier entry in place and returns false for a repeated id, so the
        // second use is the one reported.
        if (!byId.emplace(p.id, &p).second) Fail(chunk.file, p.line, "id \"" + p.id + "\" is used twice");
    }
    std::set<std::string> referenced;
    for (const ChunkPiece& p : chunk.pieces) {
        if (p.other.empty()) continue;
        const auto found = byId.find(p.other);
        if (found == byId.end()) Fail(chunk.file, p.line, "no object has id \"" + p.other + "\"");
        if (!found->second->standby)
            Fail(chunk.file, p.line, "alternative \"" + p.other + "\" must be a stand-by object (standby=yes)");
        if (p.standby) Fail(chunk.file, p.line, "a stand-by object cannot have an alternative");
        // Collected for the last loop, which refuses a stand-by piece that no other piece names,
        // as nothing would call it in.
        referenced.insert(p.other);
    }
    for (const ChunkPiece& p : chunk.pieces)
        if (p.standby && (p.id.empty() || !referenced.count(p.id)))
            Fail(chunk.file, p.line, "stand-by object is nobody's alternative");
}

}  // namespace

// Returns null when no chunk has the code. The pointer leads into the chunks vector, so it holds
// only until that vector changes.
const ChunkTemplate* TrackContent::Find(std::string_view code) const {
    for (const ChunkTemplate& c : chunks)
        if (c.code == code) return &c;
    return nullptr;
}

// Parses one file from top to bottom. "chunk" must come first, "length" before the objects, and
// "bonus" before the objects too, because each object is checked against those values as it is
// read. The file name is used for messages and kept in the template for checks made later.
ChunkTemplate ParseChunk(std::string_view text, const std::string& file) {
    ChunkTemplate chunk;
    chunk.file = file;
    bool lengthSet = false;
    // Remembered so that the check after the loop can point at the "alwaysFromSpeed" line and not
    // at the end of the file.
    int speedLine = 0;
    const std::vector<Line> lines = SplitLines(text);
    // A file holding only comments and blank lines also ends up here.
    if (lines.empty()) Fail(file, 1, "empty chunk file");
    for (const Line& line : lines) {
        const LineReader reader(file, line);
        const std::string& keyword = line.words[0];
        // The code stays empty until a "chunk" line has been read, so this catches a file whose
        // first keyword is something else.
        if (chunk.code.empty() && keyword != "chunk") reader.Fail("the file must start with \"chunk CODE\"");
        if (keyword == "chunk") {
            if (!chunk.code.empty()) reader.Fail("\"chunk\" appears twice");
            chunk.code = reader.Value();
        } else if (keyword == "length") {
            chunk.length = reader.Float(reader.Value(), "length");
            if (chunk.length < 5.0f || chunk.length > 200.0f) reader.Fail("length must be from 5 to 200");
            lengthSet = true;
        } else if (keyword == "alternatives") {
            if (line.words.size() < 2) reader.Fail("\"alternatives\" needs at least one code");
            // Replaces the list, so a second "alternatives" line does not add to the first.
            // Whether the codes exist is checked in ParseScenes, when all the chunks are known.
            chunk.alternatives.assign(line.words.begin() + 1, line.words.end());
        } else if (keyword == "percentRan") {
            chunk.percentRan = reader.Int(reader.Value(), "percentRan", 0, 100);
        } else if (keyword == "alwaysFromSpeed") {
            chunk.speedRanAlways = reader.Float(reader.Value(), "alwaysFromSpeed");
            speedLine = line.number;
            if (chunk.speedRanAlways <= 0.0f) reader.Fail("alwaysFromSpeed must be positive");
        } else if (keyword == "scenery") {
            static const std::map<std::string, SceneryStyle, std::less<>> kStyles{
                {"city", SceneryStyle::city}, {"yard", SceneryStyle::yard}, {"town", SceneryStyle::town}};
            const auto style = kStyles.find(reader.Value());
            if (style == kStyles.end()) reader.Fail("scenery must be city, yard or town");
            chunk.scenery = style->second;
        } else if (keyword == "menu") {
            chunk.supportMenu = reader.Bool(reader.Value(), "menu");
        } else if (keyword == "bonus") {
            // The pieces already read were judged by the old setting, so changing it after them
            // would let a trap stay in a normal chunk.
            if (!chunk.pieces.empty()) reader.Fail("\"bonus\" must come before the objects");
            chunk.bonusRoad = reader.Bool(reader.Value(), "bonus");
        } else if (const auto kind = PieceKinds().find(keyword); kind != PieceKinds().end()) {
            // ParsePiece needs the length to place the chunk's ends.
            if (!lengthSet) reader.Fail("\"length\" must come before the objects");
            chunk.pieces.push_back(ParsePiece(reader, line, kind->second, chunk.length));
            const ChunkPiece& piece = chunk.pieces.back();
            const bool bonusOnly = piece.kind == PieceKind::trap ||
                                   (piece.kind == PieceKind::item && piece.item == TypeItems::boxBonus);
            if (bonusOnly && !chunk.bonusRoad) reader.Fail("traps and reward boxes belong to bonus-road chunks (bonus yes)");
        } else {
            reader.Fail("unknown keyword \"" + keyword + "\"");
        }
    }
    if (!lengthSet) Fail(file, lines.back().number, "missing \"length\"");
    // Left until the end because the two keywords may come in either order.
    if (chunk.speedRanAlways > 0.0f && chunk.alternatives.empty())
        Fail(file, speedLine, "\"alwaysFromSpeed\" needs \"alternatives\"");
    CheckAlternatives(chunk);
    return chunk;
}

// Takes over the parsed chunks, checks them against each other, then reads the scenes and tuning
// values. The chunks must be in place first, since scene lines are checked through Find. Tuning
// keywords that do not appear keep their defaults.
TrackContent ParseScenes(std::string_view text, const std::string& file, std::vector<ChunkTemplate> chunks) {
    TrackContent content;
    content.chunks = std::move(chunks);
    // Compares each chunk with those before it, so every pair is tested once and the later one is
    // named as the duplicate.
    for (std::size_t i = 0; i < content.chunks.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (content.chunks[i].code == content.chunks[j].code)
                Fail(content.chunks[i].file, 1, "chunk code \"" + content.chunks[i].code + "\" is also used by " +
                                                    content.chunks[j].file);
    for (const ChunkTemplate& c : content.chunks)
        for (const std::string& alt : c.alternatives)
            if (!content.Find(alt)) Fail(c.file, 1, "alternative \"" + alt + "\" names no chunk");

    // Each keyword leads to exactly one target, a float or an int, with the other pointer null;
    // the reading branch chooses by which is set. The pointers lead into content, so it must stay
    // in place while the lines are read.
    std::map<std::string, std::pair<float*, int*>> tuning{
        {"numEditSpeed", {&content.tuning.numEditSpeed, nullptr}},
        {"pointBySpeed", {&content.tuning.pointBySpeed, nullptr}},
        {"timeChangeSpeed", {&content.tuning.timeChangeSpeed, nullptr}},
        {"stepSpeedMove", {&content.tuning.stepSpeedMove, nullptr}},
        {"destanShowMore", {&content.tuning.destanShowMore, nullptr}},
        {"maxShowTerrainFront", {nullptr, &content.tuning.maxShowTerrainFront}},
        {"maxShowTerrainBack", {nullptr, &content.tuning.maxShowTerrainBack}},
    };
    const std::vector<Line> lines = SplitLines(text);
    for (const Line& line : lines) {
        const LineReader reader(file, line);
        const std::string& keyword = line.words[0];
        if (keyword == "normal" || keyword == "bonus") {
            if (line.words.size() < 2) reader.Fail("a scene needs at least one chunk code");
            std::vector<std::string> codes(line.words.begin() + 1, line.words.end());
            for (const std::string& code : codes)
                if (!content.Find(code)) reader.Fail("unknown chunk code \"" + code + "\"");
            // Taken before the push, so it is the index the new scene will have. Both kinds share
            // one scenes list and are told apart by the index lists: normal, bonus, normal gives
            // normalScenes 0 and 2, bonusScenes 1.
            const int index = int(content.scenes.size());
            (keyword == "normal" ? content.normalScenes : content.bonusScenes).push_back(index);
            content.scenes.push_back(std::move(codes));
        } else if (const auto t = tuning.find(keyword); t != tuning.end()) {
            if (t->second.first) {
                *t->second.first = reader.Float(reader.Value(), keyword);
            } else {
                *t->second.second = reader.Int(reader.Value(), keyword, 1, 20);
            }
        } else {
            reader.Fail("unknown keyword \"" + keyword + "\"");
        }
    }
    // The size checks below wait for the end because a tuning line may follow the scenes it
    // affects, so faults there are reported at the last line with content, or at 1 if there is
    // none.
    const int lastLine = lines.empty() ? 1 : lines.back().number;
    if (content.normalScenes.empty()) Fail(file, lastLine, "no normal scene");
    // The scene must be longer than the front count: with maxShowTerrainFront at 3, it needs at
    // least 4 chunks. The number in the message is the index in the shared scenes list, counted
    // from 0 across both kinds.
    for (int s : content.normalScenes)
        if (int(content.scenes[std::size_t(s)].size()) <= content.tuning.maxShowTerrainFront)
            Fail(file, lastLine, "normal scene " + std::to_string(s) + " needs more chunks than maxShowTerrainFront");
    // The build-up lays maxShowTerrainBack + 1 chunks backward from the scene's end.
    for (int s : content.bonusScenes)
        if (int(content.scenes[std::size_t(s)].size()) < content.tuning.maxShowTerrainBack + 1)
            Fail(file, lastLine, "bonus scene " + std::to_string(s) + " needs maxShowTerrainBack + 1 chunks");
    return content;
}

// Expects a "chunks" folder and "scenes.txt" in dir. Files in the folder with another extension
// are passed over.
TrackContent LoadTrackContent(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path chunkDir = dir / "chunks";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(chunkDir, ec))
        if (entry.path().extension() == ".chunk") files.push_back(entry.path());
    // A folder that cannot be opened gives an empty loop and an error code, so it is reported here
    // and not mistaken for a folder without chunks.
    if (ec) throw ContentError(ContentProblem{chunkDir.string(), 0, "", "cannot list the folder"});
    // The order of a directory listing is unspecified. Sorting makes the chunk order, and which of
    // several faults is reported first, the same on each run.
    std::sort(files.begin(), files.end());
    std::vector<ChunkTemplate> chunks;
    for (const auto& path : files) chunks.push_back(ParseChunk(ReadContentFile(path), path.string()));
    const std::filesystem::path scenes = dir / "scenes.txt";
    return ParseScenes(ReadContentFile(scenes), scenes.string(), std::move(chunks));
}

}  // namespace lw
