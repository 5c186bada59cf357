// The label background that grows with the text: the width rule per
// character, the label's margin kept, and what counts as a character.
#include <gtest/gtest.h>

#include "game/language/auto_scale_ui_label.h"

namespace lw::test {
namespace {

TEST(AutoScaleUILabel, BackgroundGrowsByCharacterAndKeepsTheMargin) {
    const struct {
        const char* text;
        bool rich;
        float width;
    } cases[] = {
        {"ONLINE", false, 142.0f},
        {"", false, 100.0f},
        {"日本語", false, 121.0f},   // code points, not bytes
        {"Tiếng Việt", false, 170.0f},
        {"<color=lime>GO</color>", true, 114.0f},  // tags take no room
        {"<color=lime>GO</color>", false, 254.0f},
    };
    for (const auto& c : cases) {
        ui::Text label("Label");
        ui::Widget background("Background");
        background.size = Vec2(200.0f, 60.0f);
        label.size = Vec2(180.0f, 50.0f);
        label.content = c.text;
        label.style.rich = c.rich;
        AutoScaleUILabel scale(label, background);
        scale.Start();
        EXPECT_FLOAT_EQ(scale.deltaWidth, 20.0f);
        scale.Update();
        EXPECT_FLOAT_EQ(background.size.x, c.width) << c.text;
        EXPECT_FLOAT_EQ(background.size.y, 60.0f) << c.text;
        EXPECT_FLOAT_EQ(label.size.x, c.width - 20.0f) << c.text;
        EXPECT_FLOAT_EQ(label.size.y, 60.0f) << "the label takes the background's height";
    }
}

TEST(AutoScaleUILabel, FollowsTheTextEachFrame) {
    ui::Text label("Label");
    ui::Widget background("Background");
    label.content = "ONLINE";
    AutoScaleUILabel scale(label, background);
    scale.widthStart = 50.0f;
    scale.widthPerUnit = 10.0f;
    scale.Start();
    scale.Update();
    EXPECT_FLOAT_EQ(background.size.x, 110.0f);
    label.content = "EN LIGNE";
    scale.Update();
    EXPECT_FLOAT_EQ(background.size.x, 130.0f);
}

}  // namespace
}  // namespace lw::test
