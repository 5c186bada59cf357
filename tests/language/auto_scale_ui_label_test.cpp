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
        {"日本語", false, 142.0f},   // code points, not bytes; wide ones count twice
        {"설정 OK", false, 149.0f},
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

// Buttons that grew with long texts break onto a new line above instead of
// running over each other; each line is centred, and the row shrinks back
// when the texts get short again.
TEST(AutoScaleRow, WrapsLongButtonsOntoLinesAndComesBack) {
    ui::Widget row("Row");
    row.size = Vec2(456.0f, 40.0f);
    std::vector<ui::Widget*> buttons;
    for (const char* name : {"A", "B", "C", "D"}) buttons.push_back(&row.Add<ui::Widget>(name));
    AutoScaleRow layout(row);
    layout.Start();

    const float wide[] = {100.0f, 150.0f, 120.0f, 200.0f};
    for (std::size_t i = 0; i < buttons.size(); ++i) buttons[i]->size = Vec2(wide[i], 36.0f);
    layout.LateUpdate();
    EXPECT_EQ(layout.Lines(), 2);
    EXPECT_FLOAT_EQ(row.size.y, 86.0f);
    EXPECT_FLOAT_EQ(buttons[0]->position.x, 37.0f) << "100 + 150 + 120 and two gaps, centred in 456";
    EXPECT_FLOAT_EQ(buttons[2]->position.x, 299.0f);
    EXPECT_FLOAT_EQ(buttons[3]->position.x, 128.0f) << "alone on the second line";
    EXPECT_FLOAT_EQ(buttons[3]->position.y, -66.0f);
    EXPECT_FLOAT_EQ(buttons[0]->position.y, -20.0f);

    buttons[1]->active = false;  // a hidden button takes no room
    for (ui::Widget* b : buttons) b->size.x = 80.0f;
    layout.LateUpdate();
    EXPECT_EQ(layout.Lines(), 1);
    EXPECT_FLOAT_EQ(row.size.y, 40.0f);
    EXPECT_FLOAT_EQ(buttons[0]->position.x, 102.0f) << "three of 80 and two gaps, centred";
    EXPECT_FLOAT_EQ(buttons[3]->position.x, 274.0f);
}

}  // namespace
}  // namespace lw::test
