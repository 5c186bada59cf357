// Script parsing: one command per line, '#' starts a comment.
#include "engine/driver/script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace lw {
namespace {

// Turns script text into a Script: header values that describe the run, then a list of commands
// tagged with their line numbers. ParseScript strips the comment from each line, splits it into
// words and passes both line and words to ParseHeader or ParseLine, because some values need the
// original spacing. The helpers check words and ranges, and problems are thrown as runtime_error
// without a position. ParseScript adds file and line, so one bad line rejects the whole script
// before any command runs.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The whole word must be used up, so "1.5x" fails, though *out may already hold 1.5 by then.
// Callers must not use the value after a false return.
bool ParseFloat(const std::string& s, float* out) {
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, *out);
    return ec == std::errc() && ptr == end && std::isfinite(*out);
}

// No finite check is needed: infinity exceeds 60, and a NaN fails both comparisons.
bool ParseSeconds(const std::string& s, double* out) {
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, *out);
    return ec == std::errc() && ptr == end && *out >= 0 && *out <= 60;
}

// Negative ids are accepted, unlike the counts in ParseCount.
bool ParseTouchId(const std::string& s, int* out) {
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, *out);
    return ec == std::errc() && ptr == end;
}

// Both edges are inclusive, so 480 and 800 are still valid positions.
void CheckReferencePoint(float x, float y, const char* verb) {
    if (x < 0 || x > 480 || y < 0 || y > 800)
        throw std::runtime_error(std::string(verb) + " position outside the 480x800 reference");
}

// Zero is allowed; a number too large for int fails through ec.
bool ParseCount(const std::string& s, int* out) {
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, *out);
    return ec == std::errc() && ptr == end && *out >= 0;
}

// The value of set/expect is the rest of the line, so texts may hold spaces.
std::string RestAfter(const std::string& line, std::size_t wordsToSkip) {
    // Each pass steps over blanks and then one word. For "set title  Big red" with two words to
    // skip, pos goes to 3, then 9, and the text from 11 on, "Big red", is returned.
    std::size_t pos = 0;
    for (std::size_t i = 0; i < wordsToSkip; ++i) {
        pos = line.find_first_not_of(" \t", pos);
        // If the search above found nothing, pos is npos and this search returns npos as well, so
        // one check covers both.
        pos = line.find_first_of(" \t", pos);
        if (pos == std::string::npos) return "";
    }
    pos = line.find_first_not_of(" \t", pos);
    if (pos == std::string::npos) return "";
    // Trims the blanks left before a removed comment, and the carriage return of files with
    // Windows line endings.
    const auto last = line.find_last_not_of(" \t\r");
    return line.substr(pos, last - pos + 1);
}

// Expects at least one word in w, which ParseScript ensures by skipping blank lines. The line
// number is left for the caller to fill in.
ScriptCommand ParseLine(const std::string& line, const std::vector<std::string>& w) {
    using K = ScriptCommand::Kind;
    ScriptCommand c;
    const std::string& verb = w[0];
    // The count n includes the verb itself, so "wait N" needs 2.
    auto need = [&](std::size_t n, const char* usage) {
        if (w.size() != n) throw std::runtime_error(std::string("usage: ") + usage);
    };
    if (verb == "wait") {
        need(2, "wait N");
        c.kind = K::Wait;
        if (!ParseCount(w[1], &c.frames)) throw std::runtime_error("wait needs a frame count, got " + w[1]);
    } else if (verb == "tap") {
        need(3, "tap X Y");
        c.kind = K::Tap;
        if (!ParseFloat(w[1], &c.x) || !ParseFloat(w[2], &c.y))
            throw std::runtime_error("tap needs two numbers");
        CheckReferencePoint(c.x, c.y, "tap");
    } else if (verb == "swipe") {
        need(2, "swipe left|right|up|down");
        c.kind = K::Swipe;
        c.direction = w[1];
        if (c.direction != "left" && c.direction != "right" && c.direction != "up" && c.direction != "down")
            throw std::runtime_error("swipe direction must be left, right, up or down");
    } else if (verb == "step") {
        need(2, "step SECONDS");
        c.kind = K::Step;
        if (!ParseSeconds(w[1], &c.seconds)) throw std::runtime_error("step needs seconds from 0 to 60, got " + w[1]);
    } else if (verb == "touch") {
        if (w.size() != 4 && w.size() != 5) throw std::runtime_error("usage: touch down|move|up X Y [ID]");
        c.kind = K::Touch;
        c.direction = w[1];
        if (c.direction != "down" && c.direction != "move" && c.direction != "up")
            throw std::runtime_error("touch must be down, move or up");
        if (!ParseFloat(w[2], &c.x) || !ParseFloat(w[3], &c.y)) throw std::runtime_error("touch needs two numbers");
        CheckReferencePoint(c.x, c.y, "touch");
        // Set before the optional fifth word is read, so a touch without an id gets the default
        // finger.
        c.touchId = kDefaultTouchId;
        if (w.size() == 5 && !ParseTouchId(w[4], &c.touchId)) throw std::runtime_error("touch id must be a whole number");
    } else if (verb == "gesture") {
        need(2, "gesture left|right|up|down|doubletap");
        c.kind = K::Gesture;
        c.direction = w[1];
        if (c.direction != "left" && c.direction != "right" && c.direction != "up" && c.direction != "down" &&
            c.direction != "doubletap")
            throw std::runtime_error("gesture must be left, right, up, down or doubletap");
    } else if (verb == "unfocus") {
        need(1, "unfocus");
        c.kind = K::Unfocus;
    } else if (verb == "doubletap") {
        need(1, "doubletap");
        c.kind = K::DoubleTap;
    } else if (verb == "back") {
        need(1, "back");
        c.kind = K::Back;
    } else if (verb == "key") {
        need(2, "key enter|space|escape");
        c.kind = K::Key;
        c.name = w[1];
        if (c.name != "enter" && c.name != "space" && c.name != "escape")
            throw std::runtime_error("key must be enter, space or escape");
    } else if (verb == "click") {
        need(2, "click NAME");
        c.kind = K::Click;
        c.name = w[1];
    } else if (verb == "slide") {
        need(3, "slide NAME VALUE");
        c.kind = K::Slide;
        c.name = w[1];
        // The slider value travels in x, where RunScript picks it up. It is no position, so the
        // reference bounds are not applied.
        if (!ParseFloat(w[2], &c.x)) throw std::runtime_error("slide needs a number, got " + w[2]);
    } else if (verb == "widgets") {
        need(1, "widgets");
        c.kind = K::Widgets;
    } else if (verb == "set") {
        // A minimum, not an exact count, because the value may contain spaces. At least one word
        // of value is required.
        if (w.size() < 3) throw std::runtime_error("usage: set FIELD VALUE");
        c.kind = K::Set;
        c.name = w[1];
        c.value = RestAfter(line, 2);
    } else if (verb == "expect") {
        if (w.size() < 4) throw std::runtime_error("usage: expect FIELD OP VALUE");
        c.kind = K::Expect;
        c.name = w[1];
        c.op = w[2];
        // Skips verb, field and operator. The operator must stand as a word of its own: "expect
        // score==5" has two words and fails the count above.
        c.value = RestAfter(line, 3);
        if (c.op != "==" && c.op != "!=" && c.op != "<" && c.op != "<=" && c.op != ">" && c.op != ">=")
            throw std::runtime_error("unknown comparison " + c.op + " (use == != < <= > >=)");
    } else if (verb == "dump" || verb == "screenshot") {
        need(2, verb == "dump" ? "dump FILE" : "screenshot FILE");
        c.kind = verb == "dump" ? K::Dump : K::Screenshot;
        c.name = w[1];
    } else {
        throw std::runtime_error("unknown command " + verb);
    }
    return c;
}

// "seed N", "start SCENE" and "progress JSON" describe the run itself, so
// they come first.
void ParseHeader(const std::string& line, const std::vector<std::string>& w, Script& script) {
    // Only commands close the header. Header lines may come in any order among themselves, and a
    // repeated one replaces the earlier value.
    if (!script.commands.empty()) throw std::runtime_error(w[0] + " must come before every other command");
    if (w[0] == "progress") {
        script.startProgress = RestAfter(line, 1);
        // With exceptions turned off, malformed JSON yields a discarded value, which is not an
        // object, so one test covers both cases. The library's own parse exception is not a
        // runtime_error and would pass ParseScript's handler without gaining a file and line.
        if (!nlohmann::json::parse(script.startProgress, nullptr, false).is_object())
            throw std::runtime_error("progress needs the store as one JSON object");
        return;
    }
    if (w.size() != 2) throw std::runtime_error(w[0] == "seed" ? "usage: seed N" : "usage: start SCENE");
    if (w[0] == "start") {
        script.startScene = w[1];
        return;
    }
    // Parsing as unsigned makes from_chars refuse a minus sign, so "-1" is an error instead of
    // wrapping to a huge seed.
    std::uint64_t seed = 0;
    const char* end = w[1].data() + w[1].size();
    auto [ptr, ec] = std::from_chars(w[1].data(), end, seed);
    if (ec != std::errc() || ptr != end) throw std::runtime_error("seed needs a whole number, got " + w[1]);
    script.seed = seed;
}

}  // namespace

Script ParseScript(const std::string& text, const std::string& file) {
    Script script;
    script.file = file;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so reported numbers match the file.
        ++number;
        // Cuts at the first '#', even inside quotes. JSON after "progress" must therefore write
        // that character as an escape, as the run recorder does.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        const auto words = Words(line);
        if (words.empty()) continue;
        try {
            if (words[0] == "seed" || words[0] == "start" || words[0] == "progress") {
                ParseHeader(line, words, script);
                continue;
            }
            ScriptCommand c = ParseLine(line, words);
            c.line = number;
            script.commands.push_back(std::move(c));
        } catch (const std::runtime_error& e) {
            throw std::runtime_error(file + ":" + std::to_string(number) + ": " + e.what());
        }
    }
    return script;
}

Script LoadScript(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ":0: cannot open the script");
    std::ostringstream text;
    text << in.rdbuf();
    return ParseScript(text.str(), path);
}

}  // namespace lw
