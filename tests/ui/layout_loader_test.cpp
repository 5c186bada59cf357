// Layout files: a tree read from JSON, and errors that name file, line and path.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/content/json_reader.h"
#include "engine/ui/ui.h"

namespace lw::ui {
namespace {

// JSON text is parsed into a document, LoadLayout turns that into a tree of widgets owned by the
// returned root, and the tests then look widgets up by name or catch the ContentError that a bad
// layout raises. The name given to Parse serves as the file name in messages, so most cases need
// no file on disk. Errors start with that name and a line, followed by a slash-separated path to
// the offending value unless the problem lies with the root object itself.
TEST(LayoutLoader, BuildsTheDescribedTree) {
    const JsonDocument layout = JsonDocument::Parse(R"({
        "kind": "Panel", "name": "menu", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0],
        "children": [
            {"kind": "Image", "name": "ring", "sprite": "ring", "fill": "Radial", "fillAmount": 0.5,
             "color": "#FF000080"},
            {"kind": "Button", "name": "play", "position": [0, -200], "size": [200, 80], "pressedScale": 0.9,
             "children": [{"kind": "Text", "name": "label", "text": "Play", "fontSize": 30, "align": "TopLeft",
                           "autoSize": true, "rich": true, "gradient": {"top": "#FFFFFF", "bottom": "#000000"}}]},
            {"kind": "Slider", "name": "sense", "min": 0, "max": 100, "value": 60, "wholeNumbers": true},
            {"kind": "TextInput", "name": "who", "maxLength": 12, "placeholder": "Name", "textColor": "#102030"},
            {"kind": "ScrollList", "name": "rows", "vertical": false, "contentSize": 900, "active": false}
        ]})", "menu.json");
    std::unique_ptr<Widget> root = LoadLayout(layout);
    EXPECT_EQ(root->name, "menu");
    ASSERT_EQ(root->Children().size(), 5u);
    // FindChild returns a plain Widget, so the cast checks the kind as well: a widget built from
    // the wrong class gives null here.
    auto* ring = dynamic_cast<Image*>(root->FindChild("ring"));
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->fillMethod, FillMethod::Radial);
    // The last two hex digits are the alpha: 80 is 128 of 255.
    EXPECT_NEAR(ring->color.a, 128.0f / 255.0f, 1e-6f);
    auto* play = dynamic_cast<Button*>(root->FindChild("play"));
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->position, Vec2(0, -200));
    // The label is nested inside the button, so finding it from the root shows that FindChild
    // searches below the direct children. The parent check then proves that it was not attached to
    // the root instead.
    auto* label = dynamic_cast<Text*>(root->FindChild("label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Parent(), play);
    EXPECT_EQ(label->style.align, (TextAlign{HAlign::Left, VAlign::Top}));
    EXPECT_TRUE(label->gradient.has_value());
    EXPECT_EQ(dynamic_cast<Slider*>(root->FindChild("sense"))->Value(), 60.0f);
    EXPECT_EQ(dynamic_cast<TextInput*>(root->FindChild("who"))->maxLength, 12u);
    auto* rows = dynamic_cast<ScrollList*>(root->FindChild("rows"));
    ASSERT_NE(rows, nullptr);
    EXPECT_FALSE(rows->vertical);
    // The list is still found by name although the layout makes it inactive.
    EXPECT_FALSE(rows->active);
}

TEST(LayoutLoader, MistakesNameTheFileAndThePath) {
    // The layouts are single lines, so the line number is 1 throughout and the path does the
    // locating. Array elements appear by index, as in /children/0/kind for the first child.
    // Messages that list permitted values are given only up to the first value, which lets the
    // list grow without touching these rows.
    const struct {
        const char* label;
        const char* layout;
        const char* message;
    } cases[] = {
        {"NotAnObject", R"([1, 2])", "page.json:1: expected an object"},
        {"NoKind", R"({"name": "x"})", "page.json:1: missing \"kind\""},
        {"UnknownKind", R"({"kind": "Panel", "children": [{"kind": "Buton"}]})",
         "page.json:1: /children/0/kind: unknown kind \"Buton\""},
        {"KindNotAString", R"({"kind": 3})", "page.json:1: /kind: expected a string"},
        {"BadVector", R"({"kind": "Panel", "size": [1]})", "page.json:1: /size: expected an array of 2 numbers"},
        {"BadColour", R"({"kind": "Image", "color": "red"})", "page.json:1: /color: expected a colour"},
        {"BadEnum", R"({"kind": "Image", "fill": "Spiral"})", "page.json:1: /fill: expected one of None"},
        {"BadAlign", R"({"kind": "Text", "align": "Middle"})", "page.json:1: /align: expected one of TopLeft"},
        {"FieldOfAnotherKind", R"({"kind": "Image", "text": "hi"})",
         "page.json:1: /text: unknown field for kind Image"},
        {"Typo", R"({"kind": "Panel", "children": [{"kind": "Text", "fontsize": 3}]})",
         "page.json:1: /children/0/fontsize: unknown field for kind Text"},
        {"ChildrenNotAnArray", R"({"kind": "Panel", "children": {}})",
         "page.json:1: /children: expected an array of widgets"},
        {"NegativeLimit", R"({"kind": "TextInput", "maxLength": -1})", "page.json:1: /maxLength: expected a whole number"},
        {"WrongType", R"({"kind": "Button", "active": "yes"})", "page.json:1: /active: expected true or false"},
        {"BadGradient", R"({"kind": "Text", "gradient": {"top": "#FFFFFF", "middle": "#000000"}})",
         "page.json:1: /gradient/middle: unknown field for kind gradient"},
    };
    for (const auto& c : cases) {
        try {
            // Parsing sits inside the try block too, but these texts are valid JSON, so the
            // expected errors come from reading the layout.
            LoadLayout(JsonDocument::Parse(c.layout, "page.json"));
            // This failure is not fatal, so the remaining rows still run when one layout is
            // wrongly accepted.
            ADD_FAILURE() << c.label << ": no error";
        } catch (const ContentError& e) {
            // Searching backwards from position 0 can match only at the very start, which makes
            // this a prefix test; text after the expected part is ignored.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << c.label << ": " << e.what();
        }
    }
}

TEST(LayoutLoader, FileProblemsAreContentErrors) {
    EXPECT_THROW(LoadLayoutFile("/nonexistent/page.json"), ContentError);
    const std::string path = ::testing::TempDir() + "broken_layout.json";
    std::ofstream(path) << "{\"kind\": \"Panel\",";
    try {
        LoadLayoutFile(path);
        ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
        // The message starts with the full path as it was passed in, so the expected prefix is
        // built from the same string.
        EXPECT_EQ(std::string(e.what()).rfind(path + ":1: not valid JSON", 0), 0u) << e.what();
    }
}

}  // namespace
}  // namespace lw::ui
