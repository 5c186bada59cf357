// Loading: errors name the file, the line and the JSON path, a bad file adds nothing,
// broken input never crashes, and the shipped content loads cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/anim/animator.h"
#include "engine/anim/library.h"
#include "tests/anim/recording_target.h"

namespace lw {
namespace {

// Feeds AnimationLibrary JSON from three sources: inline text, small folders written to the temp
// directory, and the content folder in the source tree. The inline cases compare error strings and
// check that a rejected text leaves no clips behind. The folder cases check how errors from
// several files are gathered, and the last fixture plays the real dialog controller through an
// Animator into a RecordingTarget. Content is found through LANEWAY_SOURCE_DIR, or relative to the
// working directory when that is unset, so running the tests by hand needs one or the other to be
// right.
std::filesystem::path SourceDir() {
    const char* dir = std::getenv("LANEWAY_SOURCE_DIR");
    return dir ? dir : ".";
}

// The fields are plain pointers, so whatever text a row points to must outlive the table. The
// error is compared whole, which makes any rewording of a loader message a change to this table
// too.
struct ErrorCase {
    const char* name;
    const char* json;
    const char* error;
};

class LoadErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(LoadErrors, NameFileAndPath) {
    const ErrorCase& c = GetParam();
    // Each row gets an empty library, so no name loaded by another row can cause a duplicate error
    // here.
    AnimationLibrary library;
    EXPECT_EQ(library.LoadText(c.json, "bad.json"), c.error) << c.name;
    EXPECT_TRUE(library.ClipNames().empty()) << c.name;
}

constexpr const char* kCtl = R"("controller": "c", "parameters": [{"name": "T", "type": "trigger"},
  {"name": "b", "type": "bool"}], "defaultState": "A", "states": [{"name": "A"}, {"name": "B"}])";

std::string Controller(const std::string& transitions) {
    return std::string("{") + kCtl + R"(, "transitions": [)" + transitions + "]}";
}

// These strings are built at namespace scope because the table stores their c_str() pointers; a
// temporary would leave those pointers dangling. This one asks for "Tri" where only "T" is
// declared, so a near match must not be accepted.
const std::string kNoTrigger = Controller(R"({"from": "A", "to": "B", "trigger": "Tri"})");
const std::string kUnknownState = Controller(R"({"from": "A", "to": "C", "trigger": "T"})");
// T exists but is a trigger, so the error must point at the wrong kind of use and not at an
// unknown name.
const std::string kTriggerCondition =
    Controller(R"({"from": "A", "to": "B", "conditions": [{"parameter": "T", "op": "==", "value": true}]})");
const std::string kBoolOrder =
    Controller(R"({"from": "A", "to": "B", "conditions": [{"parameter": "b", "op": ">", "value": true}]})");
// A duration alone does not count as something to wait for, so this transition is refused even
// though its states are valid.
const std::string kNothingToWaitFor = Controller(R"({"from": "AnyState", "to": "B", "duration": 0.1})");

INSTANTIATE_TEST_SUITE_P(
    Table, LoadErrors,
    testing::Values(
        ErrorCase{"not an object", "[1, 2]", "bad.json:1: expected an object"},
        ErrorCase{"missing length", R"({"name": "a"})", "bad.json:1: /length: missing number"},
        ErrorCase{"zero length", R"({"name": "a", "length": 0})", "bad.json:1: /length: length must be greater than 0"},
        ErrorCase{"misspelt field", R"({"name": "a", "length": 1, "lopp": true})", "bad.json:1: /lopp: unknown field"},
        ErrorCase{"keys out of order",
                  R"({"name": "a", "length": 1, "curves": [{"property": "x", "keys": [[0.5, 1], [0.2, 2]]}]})",
                  "bad.json:1: /curves/0/keys/1/0: key times must increase"},
        ErrorCase{"key beyond the end",
                  R"({"name": "a", "length": 1, "curves": [{"property": "x", "keys": [[2, 1]]}]})",
                  "bad.json:1: /curves/0/keys/0/0: key time outside the clip's length"},
        ErrorCase{"key not a pair", R"({"name": "a", "length": 1, "curves": [{"property": "x", "keys": [[0]]}]})",
                  "bad.json:1: /curves/0/keys/0: expected [time, value]"},
        ErrorCase{"text for a number",
                  R"({"name": "a", "length": 1, "curves": [{"property": "x", "keys": [[0, "1"]]}]})",
                  "bad.json:1: /curves/0/keys/0/1: expected a number"},
        ErrorCase{"huge number", R"({"name": "a", "length": 1e300})", "bad.json:1: /length: number out of range"},
        ErrorCase{"bad interpolation",
                  R"({"name": "a", "length": 1, "curves": [{"property": "x", "interpolation": "cubic", "keys": [[0, 1]]}]})",
                  "bad.json:1: /curves/0/interpolation: expected \"linear\" or \"smooth\""},
        ErrorCase{"one property twice",
                  R"({"name": "a", "length": 1, "curves": [{"property": "x", "keys": [[0, 1]]},
                      {"path": "", "property": "x", "keys": [[0, 2]]}]})",
                  "bad.json:2: /curves/1: a second curve for path \"\" property \"x\""},
        ErrorCase{"event after the end",
                  R"({"name": "a", "length": 1, "events": [{"time": 1.5, "method": "M"}]})",
                  "bad.json:1: /events/0/time: event time outside the clip's length"},
        ErrorCase{"second clip broken",
                  R"({"clips": [{"name": "a", "length": 1}, {"name": "b", "length": -1}]})",
                  "bad.json:1: /clips/1/length: length must be greater than 0"},
        ErrorCase{"clip name twice", R"({"clips": [{"name": "a", "length": 1}, {"name": "a", "length": 2}]})",
                  "bad.json:1: /clips/1/name: a clip named \"a\" is already loaded"},
        ErrorCase{"undeclared trigger", kNoTrigger.c_str(), "bad.json:2: /transitions/0/trigger: no trigger named \"Tri\""},
        ErrorCase{"unknown state", kUnknownState.c_str(), "bad.json:2: /transitions/0/to: no state named \"C\""},
        ErrorCase{"trigger as condition", kTriggerCondition.c_str(),
                  "bad.json:2: /transitions/0/conditions/0/parameter: a trigger goes in the transition's \"trigger\""},
        ErrorCase{"ordering a bool", kBoolOrder.c_str(),
                  "bad.json:2: /transitions/0/conditions/0/op: a bool compares only with == or !="},
        ErrorCase{"transition that never waits", kNothingToWaitFor.c_str(),
                  "bad.json:2: /transitions/0: a transition needs a trigger, a condition or an exit time"},
        ErrorCase{"int default not an integer",
                  R"({"controller": "c", "parameters": [{"name": "n", "type": "int", "default": 1.5}],
                      "defaultState": "A", "states": [{"name": "A"}]})",
                  "bad.json:1: /parameters/0/default: expected an integer"},
        ErrorCase{"default state missing",
                  R"({"controller": "c", "defaultState": "Z", "states": [{"name": "A"}]})",
                  "bad.json:1: /defaultState: no state named \"Z\""}));

TEST(AnimationLibrary, InvalidJsonNamesTheFileAndPlace) {
    AnimationLibrary library;
    std::string error = library.LoadText("{\"name\": \"a\",\n \"length\": }", "broken.json");
    EXPECT_EQ(error.rfind("broken.json:2: not valid JSON: ", 0), 0u) << error;
}

TEST(AnimationLibrary, EveryTruncationOfAValidFileFailsCleanly) {
    const std::string good = R"({"clips": [{"name": "a", "length": 1, "loop": true,
        "curves": [{"path": "Arm", "property": "rotation.x", "interpolation": "smooth", "keys": [[0, 1], [1, 2]]}],
        "events": [{"time": 0.5, "method": "M", "string": "s", "float": 2}]}]})";
    for (std::size_t n = 0; n < good.size() - 1; ++n) {
        // A new library for each prefix, since a clip left behind by one of them could make the
        // next fail as a duplicate and hide the real result.
        AnimationLibrary library;
        EXPECT_NE(library.LoadText(good.substr(0, n), "cut.json"), "") << "prefix of " << n;
    }
    AnimationLibrary library;
    // Loading the whole text shows that the failures above came from the cut and not from a
    // mistake in the sample itself.
    ASSERT_EQ(library.LoadText(good, "good.json"), "");
    auto clip = library.Clip("a");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->curves[0].interpolation, Interpolation::Smooth);
    EXPECT_EQ(clip->events[0].arg.text, "s");
    EXPECT_FLOAT_EQ(clip->events[0].arg.number, 2.0f);
}

TEST(AnimationLibrary, DuplicateAcrossFilesIsRejectedAndKeepsTheFirst) {
    AnimationLibrary library;
    ASSERT_EQ(library.LoadText(R"({"name": "a", "length": 1})", "one.json"), "");
    // The valid clip "b" comes before the duplicate on purpose: a loader that added clips as it
    // read them would leave "b" behind.
    EXPECT_EQ(library.LoadText(R"({"clips": [{"name": "b", "length": 1}, {"name": "a", "length": 2}]})", "two.json"),
              "two.json:1: /clips/1/name: a clip named \"a\" is already loaded");
    // Length 1 is the first file's clip; 2 would mean the second file had replaced it.
    EXPECT_FLOAT_EQ(library.Clip("a")->length, 1.0f);
    EXPECT_FALSE(library.Clip("b"));  // the failed file added nothing
}

class LibraryFolder : public testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("anim_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left, because a stray file would change
        // the number of errors. Creating "sub" creates its parent as well.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "sub");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // library reads it. A stream does not create folders: names may only use the root or "sub".
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    std::filesystem::path dir;
};

TEST_F(LibraryFolder, ReportsClipsMissingForControllersAndBadFiles) {
    Write("sub/ctl.json", R"({"controller": "c", "defaultState": "A",
        "states": [{"name": "A", "clip": "here"}, {"name": "B", "clip": "gone"}]})");
    Write("clips.json", R"({"name": "here", "length": 1})");
    Write("bad.json", "{");
    Write("notes.txt", "not animation data");
    AnimationLibrary library;
    std::vector<std::string> errors = library.LoadFolder(dir);
    // Exactly two errors also proves that notes.txt was passed over and that the reference to
    // "here", defined in a different file, was resolved.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind((dir / "bad.json").string() + ":1: not valid JSON", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1], (dir / "sub/ctl.json").string() + ":2: /states/1/clip: no clip named \"gone\" is loaded");
    // The broken file does not stop its neighbours from loading.
    EXPECT_TRUE(library.Clip("here"));
}

TEST_F(LibraryFolder, MissingFolderIsOneError) {
    AnimationLibrary library;
    std::vector<std::string> errors = library.LoadFolder(dir / "absent");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind((dir / "absent").string() + ": cannot list the folder", 0), 0u) << errors[0];
}

TEST(AnimationContent, EveryFileLoadsWithoutError) {
    AnimationLibrary library;
    // Comparing with an empty vector, instead of asking empty(), makes a failure print the
    // messages themselves.
    EXPECT_EQ(library.LoadFolder(SourceDir() / "content/anim"), std::vector<std::string>{});
    auto dialog = library.Controller("dialog");
    ASSERT_TRUE(dialog);
    for (const char* state : {"Idle", "Open", "Close"}) EXPECT_GE(dialog->FindState(state), 0) << state;
    for (const char* trigger : {"TriOpen", "TriClose"}) EXPECT_GE(dialog->FindParameter(trigger), 0) << trigger;
}

class DialogContent : public testing::Test {
protected:
    // EXPECT is used since googletest's ASSERT macros return from the function and cannot be used
    // in a constructor.
    DialogContent() {
        EXPECT_TRUE(library.LoadFolder(SourceDir() / "content/anim").empty());
        animator = std::make_unique<Animator>(library.Controller("dialog"), library, target);
        animator->updateMode = AnimatorUpdateMode::Unscaled;
    }
    AnimationLibrary library;
    test::RecordingTarget target;
    // Declared last so that it is destroyed first, before the library and the target it was built
    // with.
    std::unique_ptr<Animator> animator;
};

TEST_F(DialogContent, OpensWithOvershootAndClosesWithOneDoneEvent) {
    animator->SetTrigger("TriOpen");
    animator->Update(1.0f / 60.0f);
    EXPECT_TRUE(animator->IsInState("Open"));
    EXPECT_FLOAT_EQ(target.values["scale"], 0.6f);  // first frame already shows the start pose
    EXPECT_FLOAT_EQ(target.values["alpha"], 0.0f);
    // Thirty frames of 1/60 s make half a second. The scale must rise past 1.02 on the way, stay
    // below 1.1, and have settled at 1 by the end.
    float peak = 0.0f;
    for (int i = 0; i < 30; ++i) {
        animator->Update(1.0f / 60.0f);
        peak = std::max(peak, target.values["scale"]);
    }
    EXPECT_GT(peak, 1.02f);
    EXPECT_LT(peak, 1.1f);
    EXPECT_FLOAT_EQ(target.values["scale"], 1.0f);
    EXPECT_FLOAT_EQ(target.values["alpha"], 1.0f);

    animator->SetTrigger("TriClose");
    for (int i = 0; i < 30; ++i) animator->Update(1.0f / 60.0f);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_FLOAT_EQ(target.values["scale"], 0.6f);
    EXPECT_FLOAT_EQ(target.values["alpha"], 0.0f);
    // The log is not cleared between opening and closing, so each count covers both. std::count
    // compares whole entries, and RecordingTarget writes the bare method name only for an event
    // without text.
    EXPECT_EQ(std::count(target.log.begin(), target.log.end(), "DeactiveBox"), 1);
    EXPECT_EQ(std::count(target.log.begin(), target.log.end(), "PlayAudioShow"), 1);
}

// The close trigger is set while nothing is open and gets one update before the opening. If it
// stayed pending, it could fire once Open is reached, within the 0.4 s that follow.
TEST_F(DialogContent, AStrayCloseDoesNotCloseTheNextOpening) {
    animator->SetTrigger("TriClose");
    animator->Update(0.02f);
    animator->SetTrigger("TriOpen");
    for (int i = 0; i < 20; ++i) animator->Update(0.02f);
    EXPECT_TRUE(animator->IsInState("Open"));
}

}  // namespace
}  // namespace lw
