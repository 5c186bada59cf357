// The letterboxed game viewport for windows of several shapes.
#include <gtest/gtest.h>

#include "engine/platform/platform.h"

namespace lw {
namespace {

struct ViewportCase {
    const char* shape;
    PixelSize window;
    PixelRect expected;
};

TEST(LetterboxViewportTest, KeepsPortraitAspectCentred) {
    // The viewport keeps 480:800. For 1920x1080 the height limits it: 1080 * 480 / 800 = 648 wide,
    // with (1920 - 648) / 2 = 636 on each side. Halving an odd leftover rounds down, so for a
    // width of 481 the spare pixel leaves x at 0.
    const ViewportCase cases[] = {
        {"reference", {480, 800}, {0, 0, 480, 800}},
        {"twice the reference", {960, 1600}, {0, 0, 960, 1600}},
        {"landscape full HD: bars left and right", {1920, 1080}, {636, 0, 648, 1080}},
        {"square", {800, 800}, {160, 0, 480, 800}},
        {"tall phone: bars top and bottom", {480, 1000}, {0, 100, 480, 800}},
        {"odd leftover goes to the right bar", {481, 800}, {0, 0, 480, 800}},
        {"odd leftover goes to the top bar", {300, 501}, {0, 0, 300, 500}},
        {"minimised", {0, 0}, {0, 0, 0, 0}},
        {"negative size from a broken query", {-5, 100}, {0, 0, 0, 0}},
    };
    for (const ViewportCase& c : cases) {
        const PixelRect r = LetterboxViewport(c.window);
        EXPECT_EQ(r, c.expected) << c.shape << ": got " << r.x << "," << r.y << " " << r.width << "x" << r.height;
        // A negative window size counts as zero, so an empty viewport still passes the check.
        EXPECT_LE(r.x + r.width, std::max(c.window.width, 0)) << c.shape << " spills out of the window";
        EXPECT_LE(r.y + r.height, std::max(c.window.height, 0)) << c.shape << " spills out of the window";
    }
}

TEST(HeadlessPlatformTest, FixedReferenceScreenAndQueuedEvents) {
    HeadlessPlatform p;
    EXPECT_FALSE(p.HasGraphics());
    EXPECT_EQ(p.GameViewport(), (PixelRect{0, 0, 480, 800}));

    PlatformEvent text;
    text.type = PlatformEvent::Type::Text;
    text.text = "a";
    PlatformEvent touch;
    touch.type = PlatformEvent::Type::TouchDown;
    touch.y = 10.0f;
    p.Push(text);  // dropped: text input is off
    p.Push(touch);
    p.StartTextInput();
    // Text is filtered when it is pushed, not when it is polled. Otherwise the first text, pushed
    // before input was turned on, would come out ahead of the touch below.
    p.Push(text);

    PlatformEvent e;
    ASSERT_TRUE(p.PollEvent(e));
    EXPECT_EQ(e.type, PlatformEvent::Type::TouchDown);
    ASSERT_TRUE(p.PollEvent(e));
    EXPECT_EQ(e.type, PlatformEvent::Type::Text);
    // An empty queue shows that the early text was discarded, not merely held back.
    EXPECT_FALSE(p.PollEvent(e));
}

}  // namespace
}  // namespace lw
