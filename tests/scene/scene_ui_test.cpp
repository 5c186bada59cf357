// Widgets as scene objects: the object's active flag is the widget's, and
// destroying the object removes the widget from the tree.
#include <gtest/gtest.h>

#include "engine/scene_ui/scene_ui.h"

namespace lw {
namespace {

TEST(SceneUi, ObjectsMirrorWidgets) {
    ui::Ui ui;  // outlives the world: its objects remove their widgets as they go
    World world;
    auto& page = ui.Root().Add<ui::Widget>("Page");
    auto& button = page.Add<ui::Button>("ButtonPlay");
    auto& hidden = page.Add<ui::Text>("Hint");
    hidden.active = false;
    GameObject& pageObject = MirrorWidgets(world, page, nullptr);
    GameObject* buttonObject = pageObject.FindChild("ButtonPlay");
    ASSERT_NE(buttonObject, nullptr);
    EXPECT_EQ(WidgetOf<ui::Button>(buttonObject), &button);
    EXPECT_FALSE(pageObject.FindChild("Hint")->ActiveSelf()) << "inactive widgets mirror as inactive objects";
    EXPECT_EQ(ChildWidget<ui::Text>(&pageObject, "Hint"), &hidden);

    pageObject.SetActive(false);
    EXPECT_FALSE(page.active);
    EXPECT_EQ(ui.FindActive("ButtonPlay"), nullptr);
    pageObject.SetActive(true);
    EXPECT_NE(ui.FindActive("ButtonPlay"), nullptr);

    // A child hidden or shown while its page is hidden keeps that when the page returns.
    GameObject* hint = pageObject.FindChild("Hint");
    struct Case {
        bool shownWhileHidden;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        hint->SetActive(!c.shownWhileHidden);
        pageObject.SetActive(false);
        hint->SetActive(c.shownWhileHidden);
        EXPECT_FALSE(hidden.active) << "nothing shows under a hidden page";
        pageObject.SetActive(true);
        EXPECT_EQ(ui.FindActive("Hint") != nullptr, c.shownWhileHidden) << "shown while hidden: " << c.shownWhileHidden;
    }

    world.Destroy(buttonObject);
    world.Step(1.0 / 60.0);
    EXPECT_EQ(page.FindChild("ButtonPlay"), nullptr);
    EXPECT_EQ(page.Children().size(), 1u);
}

}  // namespace
}  // namespace lw
