// Input: touch phases across frames, the keyboard, gamepad and stick
// gestures, and what a focused text field takes first.
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <vector>

namespace lw {
namespace {

using T = PlatformEvent::Type;

// Builds a positional event; fields not set here keep PlatformEvent's defaults. The stick and
// focus-loss tests reuse it, so x and y are only finger coordinates for the touch types.
PlatformEvent TouchEvent(T type, int id, float x, float y) {
    PlatformEvent e;
    e.type = type;
    e.id = id;
    e.x = x;
    e.y = y;
    return e;
}

// `repeat` defaults to false, a fresh press; the key table passes true to stand for a key that is
// already held down.
PlatformEvent KeyEvent(T type, Key key, bool repeat = false) {
    PlatformEvent e;
    e.type = type;
    e.key = key;
    e.repeat = repeat;
    return e;
}

PlatformEvent PadEvent(T type, GamepadButton button) {
    PlatformEvent e;
    e.type = type;
    e.button = button;
    return e;
}

// The two stick axes travel in the event's x and y, so the touch builder serves here too, with an
// id of 0.
PlatformEvent StickEvent(float x, float y) { return TouchEvent(T::GamepadStick, 0, x, y); }

PlatformEvent TextEvent(const std::string& text) {
    PlatformEvent e;
    e.type = T::Text;
    e.text = text;
    return e;
}

// Drops the text and keeps the kinds in their order, so that a table row can state its expected
// edits as a plain list. The typed text itself is checked by the text test below.
std::vector<TextEdit::Kind> EditKinds(const Input& input) {
    std::vector<TextEdit::Kind> kinds;
    for (const TextEdit& e : input.TextEdits()) kinds.push_back(e.kind);
    return kinds;
}

TEST(InputTouch, PhasesFollowTheFingerFrameByFrame) {
    Input input;
    // Queue only stores the event; the touch list changes at the next NewFrame. Each step here
    // therefore queues first, starts a frame, and then looks.
    input.Queue(TouchEvent(T::TouchDown, 0, 10, 20));
    input.NewFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(input.Touches()[0].position, Vec2(10, 20));

    // A frame without events keeps the finger down and only changes its phase. The touch must not
    // vanish just because nothing was reported for it.
    input.NewFrame();
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Stationary);

    // Two moves in one frame, from (10, 20) to (15, 30) to (18, 60): 5 + 3 gives 8 across and 10 +
    // 30 gives 40 up. Keeping just the last move would give (3, 30).
    input.Queue(TouchEvent(T::TouchMove, 0, 15, 30));
    input.Queue(TouchEvent(T::TouchMove, 0, 18, 60));
    input.NewFrame();
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(input.Touches()[0].delta, Vec2(8, 40)) << "deltas of one frame add up";

    // The release shows as Ended for one whole frame before the touch leaves the list, so game
    // code that polls once a frame can react to it.
    input.Queue(TouchEvent(T::TouchUp, 0, 18, 60));
    input.NewFrame();
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Ended);
    input.NewFrame();
    EXPECT_EQ(input.TouchCount(), 0);
}

// Fast taps deliver press and release in one frame; the game must still see
// a Began frame for each press or it misses double taps.
TEST(InputTouch, TapsWithinOneFrameStillBeginAndEnd) {
    Input input;
    // Four events of one finger wait before the first frame. Each NewFrame may take only one phase
    // change of that finger and must hold the later ones back, so the queue drains over four
    // frames.
    for (T type : {T::TouchDown, T::TouchUp, T::TouchDown, T::TouchUp}) input.Queue(TouchEvent(type, 0, 5, 5));
    const std::vector<TouchPhase> expected = {TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began,
                                              TouchPhase::Ended};
    for (std::size_t frame = 0; frame < expected.size(); ++frame) {
        input.NewFrame();
        ASSERT_EQ(input.TouchCount(), 1) << "frame " << frame;
        EXPECT_EQ(input.Touches()[0].phase, expected[frame]) << "frame " << frame;
    }
    // The fifth frame finds nothing left to replay, so the last Ended touch is dropped as in the
    // slow case.
    input.NewFrame();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST(InputTouch, SeveralTouchesAreIndependent) {
    Input input;
    // Finger 3 is pressed and released in the same frame while finger 0 just stays down. Holding
    // back the release of 3 must not hide or delay finger 0: both show in the first frame, and in
    // the second one is Ended and the other Stationary.
    input.Queue(TouchEvent(T::TouchDown, 0, 1, 1));
    input.Queue(TouchEvent(T::TouchDown, 3, 9, 9));
    input.Queue(TouchEvent(T::TouchUp, 3, 9, 9));
    input.NewFrame();
    ASSERT_EQ(input.TouchCount(), 2);
    input.NewFrame();
    ASSERT_NE(input.FindTouch(3), nullptr);
    EXPECT_EQ(input.FindTouch(3)->phase, TouchPhase::Ended);
    EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Stationary);
}

TEST(InputTouch, FocusLossEndsTouchesAndReleasesKeys) {
    Input input;
    input.Queue(TouchEvent(T::TouchDown, 0, 1, 1));
    input.Queue(KeyEvent(T::KeyDown, Key::Left));
    input.NewFrame();
    // No TouchUp or KeyUp is queued, so the ended touch and the released key can only come from
    // the focus loss. Without that, a key let go while the window is in the background would stay
    // held.
    input.Queue(TouchEvent(T::FocusLost, 0, 0, 0));
    input.NewFrame();
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(input.KeyUp(Key::Left));
    EXPECT_FALSE(input.KeyHeld(Key::Left));
}

// Neither event has a TouchDown before it, so neither may create a touch. The second frame shows
// that nothing was held back to appear late.
TEST(InputTouch, MoveOfAnUnknownTouchIsIgnored) {
    Input input;
    input.Queue(TouchEvent(T::TouchMove, 0, 4, 4));
    input.Queue(TouchEvent(T::TouchUp, 0, 4, 4));
    input.NewFrame();
    input.NewFrame();
    EXPECT_EQ(input.TouchCount(), 0);
}

// One row of the key table: a single KeyDown described by key, repeat and focus, then the
// gestures, the text edits and the pressed state it must give.
struct KeyCase {
    const char* label;
    Key key;
    bool repeat;
    bool focused;
    std::vector<Gesture> gestures;
    std::vector<TextEdit::Kind> edits;
    // Expected KeyDown after the frame. It is false for a repeat, which is no new press, and for
    // keys that the focused field takes for itself.
    bool keyDown;
};

class InputKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(InputKeys, MapToGesturesUnlessAFieldHasFocus) {
    const KeyCase& c = GetParam();
    Input input;
    // Focus is set before the event is queued and the frame started, so the field already has it
    // when the key is handled.
    input.SetTextFocus(c.focused);
    input.Queue(KeyEvent(T::KeyDown, c.key, c.repeat));
    input.NewFrame();
    EXPECT_EQ(input.Gestures(), c.gestures);
    EXPECT_EQ(EditKinds(input), c.edits);
    EXPECT_EQ(input.KeyDown(c.key), c.keyDown);
}

using E = TextEdit::Kind;
// Rows come in pairs of behaviour: the same key without and with a focused field. Escape is the
// one key here that gives its gesture in both. The label becomes the last part of the test's name,
// so it must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, InputKeys,
    ::testing::Values(
        KeyCase{"LeftSwipes", Key::Left, false, false, {Gesture::SwipeLeft}, {}, true},
        KeyCase{"RightSwipes", Key::Right, false, false, {Gesture::SwipeRight}, {}, true},
        KeyCase{"UpSwipes", Key::Up, false, false, {Gesture::SwipeUp}, {}, true},
        KeyCase{"DownSwipes", Key::Down, false, false, {Gesture::SwipeDown}, {}, true},
        KeyCase{"SpaceDoubleTaps", Key::Space, false, false, {Gesture::DoubleTap}, {}, true},
        KeyCase{"EscapeIsBack", Key::Escape, false, false, {Gesture::Back}, {}, true},
        KeyCase{"RepeatMakesNoSecondSwipe", Key::Left, true, false, {}, {}, false},
        KeyCase{"BackspaceWithoutFieldIsJustAKey", Key::Backspace, false, false, {}, {}, true},
        KeyCase{"FocusedArrowGoesToField", Key::Left, false, true, {}, {}, false},
        KeyCase{"FocusedSpaceIsNoDoubleTap", Key::Space, false, true, {}, {}, false},
        KeyCase{"FocusedBackspaceErases", Key::Backspace, false, true, {}, {E::Backspace}, false},
        KeyCase{"HeldBackspaceKeepsErasing", Key::Backspace, true, true, {}, {E::Backspace}, false},
        KeyCase{"FocusedEnterSubmits", Key::Enter, false, true, {}, {E::Submit}, false},
        KeyCase{"EscapeIsBackEvenWhileTyping", Key::Escape, false, true, {Gesture::Back}, {}, true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(InputKeys, KeyHeldBeforeFocusStillGetsItsRelease) {
    Input input;
    input.Queue(KeyEvent(T::KeyDown, Key::Left));
    input.NewFrame();
    // Focus arrives between press and release. Handing the release to the field alone would leave
    // Left held for as long as the game runs.
    input.SetTextFocus(true);
    input.Queue(KeyEvent(T::KeyUp, Key::Left));
    input.NewFrame();
    EXPECT_TRUE(input.KeyUp(Key::Left));
    EXPECT_FALSE(input.KeyHeld(Key::Left));
}

// Text typed without focus is dropped, not saved up: once the field has focus, the single edit
// found is "é" and "ab" does not turn up late.
TEST(InputKeys, TypedTextReachesOnlyAFocusedField) {
    Input input;
    input.Queue(TextEvent("ab"));
    input.NewFrame();
    EXPECT_TRUE(input.TextEdits().empty());

    input.SetTextFocus(true);
    input.Queue(TextEvent("é"));
    input.NewFrame();
    ASSERT_EQ(input.TextEdits().size(), 1u);
    EXPECT_EQ(input.TextEdits()[0].text, "é");
    input.NewFrame();
    EXPECT_TRUE(input.TextEdits().empty()) << "edits last one frame";
}

TEST(InputGamepad, ButtonsMapToGesturesWhateverTheFocus) {
    const struct {
        GamepadButton button;
        std::vector<Gesture> gestures;
    } cases[] = {
        {GamepadButton::DpadLeft, {Gesture::SwipeLeft}}, {GamepadButton::DpadRight, {Gesture::SwipeRight}},
        {GamepadButton::DpadUp, {Gesture::SwipeUp}},     {GamepadButton::DpadDown, {Gesture::SwipeDown}},
        {GamepadButton::A, {Gesture::DoubleTap}},        {GamepadButton::B, {Gesture::Back}},
        {GamepadButton::Start, {}},
    };
    for (bool focused : {false, true}) {
        for (const auto& c : cases) {
            // A new Input for each case, so that no held button or gesture carries over from the
            // case before.
            Input input;
            input.SetTextFocus(focused);
            input.Queue(PadEvent(T::GamepadDown, c.button));
            input.NewFrame();
            EXPECT_EQ(input.Gestures(), c.gestures) << "button " << int(c.button) << " focused " << focused;
            EXPECT_TRUE(input.ButtonHeld(c.button));
            // Only the press makes a gesture; the release just reports ButtonUp.
            input.Queue(PadEvent(T::GamepadUp, c.button));
            input.NewFrame();
            EXPECT_TRUE(input.ButtonUp(c.button));
            EXPECT_TRUE(input.Gestures().empty());
        }
    }
}

// One stick position per frame and the gestures that frame must show.
TEST(InputGamepad, StickFlicksOnceUntilItReturnsToCentre) {
    const struct {
        Vec2 stick;
        std::vector<Gesture> gestures;
        const char* why;
    } steps[] = {
        {{0.5f, 0.0f}, {}, "inside the dead zone"},
        {{0.8f, 0.1f}, {Gesture::SwipeRight}, "a flick right"},
        {{1.0f, 0.0f}, {}, "held over: no repeat"},
        {{0.4f, 0.0f}, {}, "eased back but not re-armed"},
        {{0.8f, 0.0f}, {}, "still not re-armed"},
        {{0.1f, 0.1f}, {}, "back to centre re-arms"},
        {{-0.1f, -0.9f}, {Gesture::SwipeDown}, "a flick down"},
        {{0.0f, 0.0f}, {}, "centre"},
        {{0.5f, 0.5f}, {Gesture::SwipeUp}, "an even diagonal counts as vertical"},
        {{0.0f, 0.0f}, {}, "centre"},
        {{-0.7f, 0.3f}, {Gesture::SwipeLeft}, "a flick left"},
    };
    // One Input serves the whole sequence, because whether a flick counts depends on the earlier
    // positions. After a flick, 0.4 is not close enough to the centre to allow another, but (0.1,
    // 0.1) is. An axis at 0.5 alone does nothing, while 0.5 on both, a length of about 0.71,
    // flicks.
    Input input;
    for (const auto& s : steps) {
        input.Queue(StickEvent(s.stick.x, s.stick.y));
        input.NewFrame();
        EXPECT_EQ(input.Gestures(), s.gestures) << s.why;
        // The raw position is reported unchanged, even inside the dead zone; the thresholds affect
        // only the gestures.
        EXPECT_EQ(input.Stick(), s.stick);
    }
}

TEST(InputInjection, QueuedGesturesShowForExactlyOneFrame) {
    Input input;
    input.Queue(Gesture::SwipeUp);
    input.Queue(Gesture::DoubleTap);
    EXPECT_TRUE(input.Gestures().empty()) << "nothing before the frame starts";
    input.NewFrame();
    // The parentheses keep the comma inside the braces from splitting the macro's arguments. The
    // order queued is the order shown.
    EXPECT_EQ(input.Gestures(), (std::vector<Gesture>{Gesture::SwipeUp, Gesture::DoubleTap}));
    EXPECT_TRUE(input.HasGesture(Gesture::DoubleTap));
    input.NewFrame();
    EXPECT_TRUE(input.Gestures().empty());
}

}  // namespace
}  // namespace lw
