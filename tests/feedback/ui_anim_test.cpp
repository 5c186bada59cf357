// Dialog animations on widgets: opening and closing at time scale 0, the
// close event hiding the dialog, and the pose restored on the next opening.
#include "engine/ui_anim/ui_anim.h"

#include <gtest/gtest.h>

#include "engine/scene_ui/scene_ui.h"
#include "tests/feedback/feedback_fixture.h"

namespace lw::test {
namespace {

// Plays the part of the dialog's own script. The animation calls these methods by name at points
// in its clips, so the tests can see the close event hide the object and count how often the show
// event fired.
class Hider : public Behaviour {
public:
    void Awake() override {
        BindMethod("DeactiveBox", [this] { Object().SetActive(false); });
        BindMethod("PlayAudioShow", [this] { ++shows; });
    }
    int shows = 0;
};

// Builds a small dialog, Dialog > Box > Title, with the animator and its event receiver on the
// root object. Every test runs at time scale 0, so anything that moves does so on unscaled time.
class DialogAnimation : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        auto root = std::make_unique<ui::Widget>("Dialog");
        // Add returns the new child, which puts Title inside Box and not beside it.
        root->Add<ui::Image>("Box").Add<ui::Text>("Title");
        widget = &ui.Root().AddChild(std::move(root));
        object = &MirrorWidgets(world, *widget, nullptr);
        hider = &object->AddBehaviour<Hider>();
        animator = &object->AddBehaviour<UiAnimator>("dialog");
        world.GetClock().SetTimeScale(0.0);
    }
    ui::Widget* widget = nullptr;
    GameObject* object = nullptr;
    Hider* hider = nullptr;
    UiAnimator* animator = nullptr;
};

// Thirty frames are half a second, enough for either clip. Two frames into the close the object
// must still be active, because the event that hides it sits at the clip's end and not at the
// trigger.
TEST_F(DialogAnimation, OpensAndClosesWhileTheGameIsPaused) {
    ASSERT_TRUE(animator->SetTrigger("TriOpen"));
    Frames(2);
    EXPECT_TRUE(animator->IsInState("Open"));
    EXPECT_LT(widget->alpha, 0.5f) << "the opening starts transparent";
    Frames(30);
    EXPECT_FLOAT_EQ(widget->alpha, 1.0f);
    EXPECT_FLOAT_EQ(widget->scale.x, 1.0f);
    // The show event fired once during the opening and was not repeated.
    EXPECT_EQ(hider->shows, 1);

    ASSERT_TRUE(animator->SetTrigger("TriClose"));
    Frames(2);
    EXPECT_TRUE(object->ActiveSelf()) << "still closing";
    Frames(30);
    EXPECT_FALSE(object->ActiveSelf()) << "DeactiveBox at the end of the close";
    EXPECT_FALSE(widget->active);
    EXPECT_EQ(world.GetClock().TimeScale(), 0.0f);
}

// Six frames into the close the dialog is partly faded. Hiding it there means the clip never
// finishes, and without a restored pose the next opening would start from that half-faded look.
TEST_F(DialogAnimation, ReopensWholeAfterBeingHiddenMidClose) {
    animator->SetTrigger("TriOpen");
    Frames(30);
    animator->SetTrigger("TriClose");
    Frames(6);
    ASSERT_LT(widget->alpha, 1.0f);
    object->SetActive(false);
    // No frame runs before the checks, so the pose and the Idle state must be back as soon as the
    // object is active again.
    object->SetActive(true);
    EXPECT_FLOAT_EQ(widget->alpha, 1.0f);
    EXPECT_FLOAT_EQ(widget->scale.y, 1.0f);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

struct PropertyCase {
    const char* path;
    const char* property;
    float value;
};

// ResolveProperty returns a setter, or an empty one if the path or the property is unknown. Plain
// "scale" sets both axes, while "scale.x" and "scale.y" set one each and leave the other alone.
TEST_F(DialogAnimation, BindsWidgetPropertiesByPath) {
    UiAnimationTarget target(*object, *widget);
    // The widget's own FindChild reaches the nested Title by name alone, whereas an animation path
    // must spell out "Box/Title".
    ui::Widget* title = widget->FindChild("Title");
    const PropertyCase cases[] = {
        {"", "scale", 0.5f},          {"Box/Title", "scale.x", 2.0f}, {"Box/Title", "scale.y", 3.0f},
        {"Box", "alpha", 0.25f},       {"Box/Title", "position.x", 7.0f},
        {"Box/Title", "position.y", -4.0f},
    };
    for (const auto& c : cases) {
        auto set = target.ResolveProperty(c.path, c.property);
        ASSERT_TRUE(set) << c.path << " " << c.property;
        set(c.value);
    }
    EXPECT_EQ(widget->scale, Vec2(0.5f));
    EXPECT_EQ(title->scale, Vec2(2.0f, 3.0f));
    EXPECT_FLOAT_EQ(widget->FindChild("Box")->alpha, 0.25f);
    EXPECT_EQ(title->position, Vec2(7.0f, -4.0f));
    EXPECT_FALSE(target.ResolveProperty("Title", "alpha")) << "paths name direct children";
    // The widget exists here, but the property is not one that can be animated, so no setter comes
    // back.
    EXPECT_FALSE(target.ResolveProperty("Box", "rotation.z"));
}

}  // namespace
}  // namespace lw::test
