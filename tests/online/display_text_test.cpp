// Names and scores from other players as the lists show them.
#include <gtest/gtest.h>

#include "game/online/display_text.h"

namespace lw {
namespace {

TEST(DisplayText, PlainTextWithoutControlsAndCut) {
    EXPECT_EQ(DisplayText("[ff0000]red[-]"), "[ff0000]red[-]") << "markup stays literal; the widget does not parse it";
    EXPECT_EQ(DisplayText("a\x1b[2Jb\tc\xC2\x85"), "a[2Jbc");
    EXPECT_EQ(DisplayText("bad\xFF" "utf8"), "badutf8");
    EXPECT_EQ(DisplayText("abcdefgh", 5), "abcde...");
    EXPECT_EQ(DisplayText("abcde", 5), "abcde");
    EXPECT_EQ(DisplayText("abcde\n", 5), "abcde") << "a dropped character is no cut";
}

}  // namespace
}  // namespace lw
