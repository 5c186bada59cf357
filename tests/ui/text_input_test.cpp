// Text inputs and their UTF-8: focus by touch, typing within a code-point
// limit, erasing whole characters, submitting; and text auto-sizing.
#include <gtest/gtest.h>

#include "tests/ui/ui_fixture.h"

namespace lw::ui {
namespace {

// Platform events are queued on the input and consumed by a frame, and the fixture wraps both
// steps for typing and for key presses. A tap gives the field focus, after which typed text and
// keys edit it, and its callbacks record submissions and count changes. Tests of editing therefore
// tap first, since text typed without focus is dropped. The last test stands apart and lays out
// auto-sized labels without any input.
class TextInputTest : public UiFixture {
protected:
    void SetUp() override {
        field = &ui.Root().Add<TextInput>("name");
        field->anchorMin = field->anchorMax = Vec2(0.0f);
        field->position = {240, 400};
        field->size = {300, 60};
        field->onSubmit = [this](const std::string& t) { submitted.push_back(t); };
        field->onChanged = [this](const std::string&) { ++changes; };
    }
    void Type(const std::string& text) {
        PlatformEvent e;
        e.type = PlatformEvent::Type::Text;
        e.text = text;
        input.Queue(e);
        Frame();
    }
    void Press(Key key) {
        PlatformEvent e;
        e.type = PlatformEvent::Type::KeyDown;
        e.key = key;
        input.Queue(e);
        // The release is queued in the same frame as the press, so no key is still held when the
        // next press begins.
        e.type = PlatformEvent::Type::KeyUp;
        input.Queue(e);
        Frame();
    }
    TextInput* field = nullptr;
    std::vector<std::string> submitted;
    int changes = 0;
};

TEST_F(TextInputTest, TypingNeedsFocusFromATap) {
    Type("ignored");
    EXPECT_EQ(field->text, "");
    Tap({240, 400});
    EXPECT_TRUE(field->Focused());
    EXPECT_TRUE(input.HasTextFocus()) << "so the keyboard stops making gestures";
    Type("Ann");
    EXPECT_EQ(field->text, "Ann");
    Tap({240, 100});
    EXPECT_FALSE(field->Focused()) << "a tap elsewhere ends editing";
    EXPECT_FALSE(input.HasTextFocus());
    Type("x");
    EXPECT_EQ(field->text, "Ann");
}

TEST_F(TextInputTest, TheLengthLimitCountsCodePointsNotBytes) {
    // A limit of 0 means no limit. Six Cyrillic letters take 12 bytes, and a limit of 4 keeps four
    // letters, or 8 bytes; each emoji takes 4 bytes but counts as one. Tabs and newlines are
    // dropped from typed text instead of being stored.
    const struct {
        const char* typed;
        std::size_t limit;
        const char* kept;
    } cases[] = {
        {"abcdef", 4, "abcd"},
        {"Привет", 4, "Прив"},
        {"日本語です", 3, "日本語"},
        {"😀😀😀", 2, "😀😀"},
        {"no limit at all", 0, "no limit at all"},
        {"tab\tand\nnewline", 0, "tabandnewline"},
    };
    Tap({240, 400});
    for (const auto& c : cases) {
        // The text is cleared directly, so the field keeps the focus from the single tap above for
        // each row.
        field->text.clear();
        field->maxLength = c.limit;
        Type(c.typed);
        EXPECT_EQ(field->text, c.kept) << c.typed;
        Type("z");
        EXPECT_EQ(field->text, c.limit ? std::string(c.kept) : std::string(c.kept) + "z") << "full stays full";
    }
}

TEST_F(TextInputTest, BackspaceErasesWholeCharacters) {
    Tap({240, 400});
    // These four characters take 2, 2, 3 and 4 bytes in UTF-8, so erasing a single byte would
    // leave broken text. The fifth press finds the field already empty and has to leave it so.
    Type("Ёж名😀");
    const char* afterEach[] = {"Ёж名", "Ёж", "Ё", "", ""};
    for (const char* expected : afterEach) {
        Press(Key::Backspace);
        EXPECT_EQ(field->text, expected);
    }
}

TEST_F(TextInputTest, EnterSubmitsAndEndsEditing) {
    Tap({240, 400});
    Type("Bo");
    Press(Key::Enter);
    EXPECT_EQ(submitted, (std::vector<std::string>{"Bo"}));
    EXPECT_FALSE(field->Focused());
    // Two letters arriving in one text event count as one change, and Enter adds none.
    EXPECT_EQ(changes, 1);
}

TEST_F(TextInputTest, ArrowsWhileTypingAreNoSwipes) {
    Tap({240, 400});
    PlatformEvent e;
    e.type = PlatformEvent::Type::KeyDown;
    e.key = Key::Left;
    input.Queue(e);
    Frame();
    // The left arrow would otherwise be read as a swipe; focus keeps it from becoming a gesture.
    EXPECT_TRUE(input.Gestures().empty());
    field->active = false;  // the dialog closed
    Frame();
    EXPECT_FALSE(input.HasTextFocus()) << "a hidden field gives the keyboard back";
}

// Five letters at half the size each need 2.5 times the size. A width of 59 allows 23.6, so whole
// sizes give 23, while 61 allows 24.4 and gives 24. A width of 20 would need size 8, below the
// minimum, so the size stays at 10 and the label reports overflow. Only the two visible letters of
// the markup row are measured: 2 * 20 = 40.
TEST(TextAutoSize, ShrinksToTheLargestWholeSizeThatFitsAndSaysWhenNoneDoes) {
    // The built-in measure: each code point is half the size wide.
    const struct {
        const char* text;
        float width;
        float minSize;
        float expected;
        // The default lets rows that fit leave this value out.
        bool overflows = false;  // cut off even at the minimum
    } cases[] = {
        {"Hello", 200, 10, 40},  // fits at full size
        {"Hello", 60, 10, 24},   // 5 * 12 = 60
        {"Hello", 61, 10, 24},
        {"Hello", 59, 10, 23},
        {"Hello", 25, 10, 10},   // exactly fits at the minimum
        {"Hello", 20, 10, 10, true},   // never below the minimum
        {"<color=#ff0000>Hi</color>", 40, 10, 40},  // markup takes no room
    };
    for (const auto& c : cases) {
        Ui ui;
        Text& t = ui.Root().Add<Text>("label");
        t.content = c.text;
        t.style.fontSize = 40;
        t.style.rich = true;
        t.autoSize = true;
        t.minFontSize = c.minSize;
        t.size = {c.width, 100};
        ui.Layout();
        EXPECT_EQ(t.ResolvedFontSize(), c.expected) << c.text << " in " << c.width;
        EXPECT_EQ(t.Overflows(), c.overflows) << c.text << " in " << c.width;
    }
}

}  // namespace
}  // namespace lw::ui
