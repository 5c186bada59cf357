// The driver's script language: parse errors, comparisons and execution.
#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/driver/runner.h"

namespace lw {
namespace {

TEST(Script, BadLinesNameFileAndLine) {
    // Numbers must fill their whole word, so "2x" and "0.1s" are refused instead of being read as
    // 2 and 0.1. Positions are checked against the 480x800 reference while parsing, before
    // anything runs.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"wait 5\njump\n", "s.lw:2: unknown command jump"},
        {"wait\n", "s.lw:1: usage: wait N"},
        {"wait -3\n", "s.lw:1: wait needs a frame count, got -3"},
        {"wait 2x\n", "s.lw:1: wait needs a frame count, got 2x"},
        {"# ok\n\ntap 10\n", "s.lw:3: usage: tap X Y"},
        {"tap 500 10\n", "s.lw:1: tap position outside the 480x800 reference"},
        {"tap a b\n", "s.lw:1: tap needs two numbers"},
        {"swipe sideways\n", "s.lw:1: swipe direction must be left, right, up or down"},
        {"expect x ~ 1\n", "s.lw:1: unknown comparison ~ (use == != < <= > >=)"},
        {"expect x ==\n", "s.lw:1: usage: expect FIELD OP VALUE"},
        {"set x\n", "s.lw:1: usage: set FIELD VALUE"},
        {"click\n", "s.lw:1: usage: click NAME"},
        {"slide SliderSensitivity\n", "s.lw:1: usage: slide NAME VALUE"},
        {"slide SliderSensitivity half\n", "s.lw:1: slide needs a number, got half"},
        {"step 0.1s\n", "s.lw:1: step needs seconds from 0 to 60, got 0.1s"},
        {"step -1\n", "s.lw:1: step needs seconds from 0 to 60, got -1"},
        {"touch press 1 2\n", "s.lw:1: touch must be down, move or up"},
        {"touch down 1 900\n", "s.lw:1: touch position outside the 480x800 reference"},
        {"touch up 1 2 x\n", "s.lw:1: touch id must be a whole number"},
        {"gesture jump\n", "s.lw:1: gesture must be left, right, up, down or doubletap"},
        {"wait 1\nseed 4\n", "s.lw:2: seed must come before every other command"},
        {"seed -4\n", "s.lw:1: seed needs a whole number, got -4"},
        {"start\n", "s.lw:1: usage: start SCENE"},
        {"progress [1]\n", "s.lw:1: progress needs the store as one JSON object"},
    };
    for (const auto& c : cases) {
        try {
            ParseScript(c.text, "s.lw");
            // Reached only when the parser accepted the text; without it a bad line that parses
            // would pass unnoticed.
            ADD_FAILURE() << "parsed: " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}

// A text value runs to the end of the line and keeps its inner blanks, while the blanks before a
// comment are cut, so both values are exactly "Ana Lu". Blanks in front of a command are skipped.
TEST(Script, CommentsAndTextValues) {
    const Script s = ParseScript("set name Ana Lu  # a comment\n  wait 3\nexpect name == Ana Lu\n", "s");
    ASSERT_EQ(s.commands.size(), 3u);
    EXPECT_EQ(s.commands[0].value, "Ana Lu");
    EXPECT_EQ(s.commands[1].frames, 3);
    // The command remembers its source line, which the runner needs to name the place when a
    // command fails later.
    EXPECT_EQ(s.commands[1].line, 2);
    EXPECT_EQ(s.commands[2].value, "Ana Lu");
}

// The expected side arrives as text and is read according to the type of the actual value. As a
// double, 0.78f is about 0.77999997, so its equality with "0.78" depends on a comparison that
// allows for float precision. Strings are ordered by their characters, and an array is compared as
// JSON.
TEST(Script, Comparisons) {
    const struct {
        nlohmann::json actual;
        const char* op;
        const char* expected;
        bool holds;
    } cases[] = {
        {3, "==", "3", true},         {3, ">=", "4", false},        {0.78f, "==", "0.78", true},
        {1.5f, "<", "1.75", true},    {true, "==", "true", true},   {false, "!=", "true", true},
        {"menu", "==", "menu", true}, {"a", "<", "b", true},        {nlohmann::json::array({"001"}), "==", "[\"001\"]", true},
    };
    for (const auto& c : cases) {
        // Starting from the opposite of the expected result makes the check fail if the call
        // leaves the value unset.
        bool holds = !c.holds;
        EXPECT_EQ(CompareField(c.actual, c.op, c.expected, &holds), "") << c.actual << c.op << c.expected;
        EXPECT_EQ(holds, c.holds) << c.actual << c.op << c.expected;
    }
    // A returned text means that no comparison could be made: a number against a word, or an order
    // between two booleans. This is different from a comparison that is simply false.
    bool holds = false;
    EXPECT_NE(CompareField(3, "==", "three", &holds), "");
    EXPECT_NE(CompareField(true, "<", "true", &holds), "");
}

// A host without a game. It offers two fields to scripts and writes most input to a log, so a test
// can compare what arrived and in which order.
struct FakeHost : ScriptHost {
    FakeHost() {
        // The registry gets the addresses of the members, so a set command changes them directly
        // and an expect sees the new value. A copied host would still point at the members of the
        // first one.
        fields.AddInt("frame", &frame);
        fields.AddString("statusGame", &status);
    }
    // The counter goes up once per frame, which is why "wait 10" makes frame equal to 10.
    void AdvanceFrame() override { ++frame; }
    void Tap(float, float) override { log << "tap "; }
    void Swipe(const std::string& d) override { log << "swipe " << d << " "; }
    void DoubleTap() override {}
    void Back() override {}
    void SetFrameStep(double seconds) override { log << "step " << seconds << " "; }
    void Touch(const std::string& phase, float x, float y, int id) override {
        log << "touch " << phase << " " << x << "," << y << "#" << id << " ";
    }
    void Gesture(const std::string& name) override { log << "gesture " << name << " "; }
    void Unfocus() override { log << "unfocus "; }
    void PressKey(const std::string&) override {}
    // An empty answer means success; any other text is the error that the runner puts after the
    // script name and line.
    std::string Click(const std::string& w) override { return w == "ButtonPlay" ? "" : "no active widget " + w; }
    std::vector<std::string> ClickableWidgets() override { return {"ButtonPlay"}; }
    // The call is logged before the name is checked, so a refused slide shows up in the log as
    // well.
    std::string Slide(const std::string& w, float v) override {
        log << "slide " << w << " " << v << " ";
        return w == "SliderSensitivity" ? "" : "no active slider " + w;
    }
    std::string Screenshot(const std::string&) override { return "screenshots need a window"; }
    nlohmann::ordered_json Dump() override { return fields.Dump(); }
    FieldRegistry& Fields() override { return fields; }
    FieldRegistry fields;
    int frame = 0;
    std::string status = "menu";
    std::ostringstream log;
};

// The exit code is 0 when the script ran through, 1 when an expectation was false, and 2 when a
// command could not be carried out, such as an unknown widget or field or a value of the wrong
// type. After "wait 2" the frame is exactly 2, so "frame > 2" is false and gives 1.
TEST(Script, RunReportsTheFailingLine) {
    const struct {
        const char* text;
        int exitCode;
        const char* message;
    } cases[] = {
        {"wait 10\nexpect frame == 10\nswipe up\nclick ButtonPlay\nwidgets\nslide SliderSensitivity 0.605\n", 0, ""},
        {"slide Nope 0.5\n", 2, "s:1: no active slider Nope"},
        {"wait 2\nexpect frame > 2\n", 1, "s:2: expect frame > 2 failed: frame is 2"},
        {"click Nope\n", 2, "s:1: no active widget Nope"},
        {"expect missing == 1\n", 2, "s:1: unknown field: missing"},
        {"set frame x\n", 2, "s:1: not an integer: x"},
        {"screenshot a.png\n", 2, "s:1: screenshots need a window"},
        {"set statusGame play\nexpect statusGame == play\n", 0, ""},
    };
    for (const auto& c : cases) {
        // A new host for each case puts frame back to 0 and the status back to "menu", so a set in
        // one script cannot affect the next.
        FakeHost host;
        std::ostringstream out;
        const ScriptResult r = RunScript(ParseScript(c.text, "s"), host, out);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.text;
        EXPECT_EQ(r.message, c.message) << c.text;
    }
}

// Seed, start and progress are kept in the Script itself and leave no trace in the host's log,
// while the other commands reach the host in their written order.
TEST(Script, HeaderAndRecordedInputReachTheHost) {
    const Script s = ParseScript("# rec\nseed 99\nstart Loading\nprogress {\"k\": \"a b\"}\nstep 0.02\ntouch down 1.5 2 3\ntouch up 4 5\n"
                                 "gesture doubletap\nunfocus\n", "s");
    EXPECT_EQ(s.seed, 99u);
    EXPECT_EQ(s.startScene, "Loading");
    // The progress text is kept as written, including the blank inside the string value.
    EXPECT_EQ(s.startProgress, "{\"k\": \"a b\"}");
    FakeHost host;
    std::ostringstream out;
    EXPECT_EQ(RunScript(s, host, out).exitCode, 0);
    // The second touch names no finger and arrives with id 7, the default; the first passes on its
    // own id, 3.
    EXPECT_EQ(host.log.str(), "step 0.02 touch down 1.5,2#3 touch up 4,5#7 gesture doubletap unfocus ");
}

}  // namespace
}  // namespace lw
