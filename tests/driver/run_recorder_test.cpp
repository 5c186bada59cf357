// The run recorder: what it writes for each kind of input, at which frame,
// and that the script it writes parses back to the same commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/driver/run_recorder.h"
#include "engine/driver/script.h"

namespace lw {
namespace {

// A name with the script's comment mark must survive the trip.
constexpr const char* kProgress = R"({"fbName":"Ann #1"})";
constexpr const char* kHeader =
    "# A recorded run: replay it with laneway --headless --script FILE\nseed 42\nstart Loading\n"
    "progress {\"fbName\":\"Ann \\u00231\"}\n";

// Builds one touch event. The last argument names the widget that a release clicked and stays
// empty when there was none.
RecordedTouch T(int id, const char* phase, float x, float y, const char* clicked = "") {
    return {id, phase, x, y, clicked};
}

// Records `frames` (one entry per frame) and returns the file's text.
std::string Record(const std::vector<RecordedFrame>& frames) {
    // The process id keeps test programs that run at the same time from writing to the same file.
    const auto file = std::filesystem::temp_directory_path() / ("rec_" + std::to_string(::getpid()) + ".lw");
    {
        // The recorder lives in its own block, so it is destroyed before the file is read back and
        // what it writes at its end is included.
        RunRecorder recorder(file, 42, "Loading", kProgress);
        for (const RecordedFrame& f : frames) recorder.Frame(f);
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove(file);
    return text.str();
}

// Builds one recorded frame; the default time step is the one a script starts with, so it produces
// no step line.
RecordedFrame Frame(std::vector<std::string> commands = {}, std::vector<RecordedTouch> touches = {},
                    double seconds = kDefaultFrameSeconds) {
    return {seconds, std::move(commands), std::move(touches)};
}

// Input stands in front of the wait that covers its frame. A tap pressed on frame 2 and released
// on frame 3 becomes wait 1, the tap, then wait 2, since the release takes a frame of its own.
TEST(RunRecorder, EachInputIsWrittenBeforeTheFrameThatReadsIt) {
    // In the click case the release is on frame 4, so the click is written after two waited frames
    // and its press and release replay on frames 3 and 4; the gesture made during the long press
    // keeps its place before frame 2. The step of one sixtieth is written with all its digits, so
    // that it reads back as the same number. In the swipe case y falls from 300 to 140, which is
    // down because y grows upward.
    const struct {
        const char* what;
        std::vector<RecordedFrame> frames;
        const char* body;
    } cases[] = {
        {"nothing but frames", {Frame(), Frame(), Frame()}, "wait 3\n"},
        {"gestures, back and focus loss",
         {Frame(), Frame({"unfocus", "gesture left"}), Frame({"back"})},
         "wait 1\nunfocus\ngesture left\nwait 1\nback\nwait 1\n"},
        {"a varying time step only where it changes",
         {Frame({}, {}, 0.02), Frame({}, {}, 0.02), Frame({}, {}, 0.0171), Frame()},
         "step 0.02\nwait 2\nstep 0.0171\nwait 1\nstep 0.016666666666666666\nwait 1\n"},
        {"a press and release on consecutive frames is a tap",
         {Frame(), Frame({}, {T(0, "down", 100, 200.5f)}), Frame({}, {T(0, "up", 100, 200.5f)})},
         "wait 1\ntap 100 200.5\nwait 2\n"},
        {"the scripted swipe's shape is a swipe",
         {Frame({}, {T(0, "down", 240, 300)}), Frame({}, {T(0, "up", 240, 140)})}, "swipe down\nwait 2\n"},
        {"a click goes one frame before the release, however long the press",
         {Frame({}, {T(0, "down", 10, 10)}), Frame({"gesture up"}), Frame(), Frame({}, {T(0, "up", 10, 10, "ButtonPlay")})},
         "wait 1\ngesture up\nwait 1\nclick ButtonPlay\nwait 2\n"},
        {"anything else step by step, with its finger",
         {Frame({}, {T(3, "down", 10, 10)}), Frame({}, {T(3, "move", 50, 10)}), Frame({"back"}, {T(3, "up", 90, 12)})},
         "touch down 10 10 3\nwait 1\ntouch move 50 10 3\nwait 1\nback\ntouch up 90 12 3\nwait 1\n"},
        {"a touch still held at the end is kept", {Frame({}, {T(1, "down", 5, 5)}), Frame()},
         "touch down 5 5 1\nwait 2\n"},
    };
    for (const auto& c : cases) {
        const std::string text = Record(c.frames);
        EXPECT_EQ(text, std::string(kHeader) + c.body) << c.what;
        const Script script = ParseScript(text, "rec");
        EXPECT_EQ(script.seed, 42u) << c.what;
        EXPECT_EQ(script.startScene, "Loading") << c.what;
        // Parsed values are compared here, not text, because the file holds the escaped form of
        // the name.
        EXPECT_EQ(nlohmann::json::parse(script.startProgress), nlohmann::json::parse(kProgress)) << c.what;
        // The frames of all waits must add up to the recorded ones. Input commands take no frames
        // themselves, so a missing or extra wait would shift what follows.
        int frames = 0;
        for (const ScriptCommand& command : script.commands) {
            if (command.kind == ScriptCommand::Kind::Wait) frames += command.frames;
        }
        EXPECT_EQ(frames, static_cast<int>(c.frames.size())) << c.what << ": every frame is replayed";
    }
}

}  // namespace
}  // namespace lw
