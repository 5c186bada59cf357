// Modules' shared utilities, the rounding rule, the reset and the driver's
// view of every field.
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/driver/field_registry.h"
#include "game/core/game_types.h"
#include "game/core/item_add_hero.h"
#include "game/core/layers.h"
#include "game/core/modules.h"
#include "game/core/modules_registry.h"
#include "game/core/rounding.h"

namespace lw {
namespace {

// Halves are tried around even and odd numbers, because 1.5 and 2.5 must both give 2, while adding
// a half and cutting would turn 2.5 into 3. The last rows cover doubles that no int can hold: 1e12
// and -1e12 stop at the int limits and NaN becomes 0, where a bare cast would be undefined.
TEST(RoundToInt, HalvesGoToTheEvenNeighbour) {
    const struct { double in; int out; } cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {3.5, 4},
        {0.49, 0}, {0.51, 1}, {-0.51, -1}, {12345.5, 12346}, {12346.5, 12346}, {-7.0, -7},
        {1e12, std::numeric_limits<int>::max()}, {-1e12, std::numeric_limits<int>::min()},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(RoundToInt(c.in), c.out) << "rounding " << c.in;
}

// Each character counts as its code minus '0', with no check that it is a digit: 'a' is 97 - 48 =
// 49, so "12a" gives 12 * 10 + 49 = 169. Empty text gives 0. Overflow keeps the low 32 bits:
// 99999999999 - 23 * 4294967296 = 1215752191.
TEST(IntParseFast, TreatsEveryCharacterAsADigit) {
    const struct { const char* in; int out; } cases[] = {
        {"", 0}, {"007", 7}, {"12a", 169}, {"2147483647", 2147483647},
        // Wraps at 32 bits like the stored format's reader always did.
        {"2147483648", std::numeric_limits<int>::min()}, {"4294967296", 0}, {"99999999999", 1215752191},
    };
    for (const auto& c : cases) EXPECT_EQ(Modules::IntParseFast(c.in), c.out) << "parsing \"" << c.in << "\"";
}

TEST(SecondsToTimePerFrame, GivesWholeStepsWithoutLosingOne) {
    EXPECT_EQ(Modules::SecondsToTimePerFrame(0), 0);
    EXPECT_EQ(Modules::SecondsToTimePerFrame(3), 150);
    // One second is 50 steps of 0.02 s. A floating-point quotient that lands just below a whole
    // number and is then cut would lose a step, and only for some inputs, so every second up to
    // 1000 is tried. ASSERT stops at the first wrong one instead of reporting hundreds.
    for (int seconds = 1; seconds <= 1000; ++seconds)
        ASSERT_EQ(Modules::SecondsToTimePerFrame(seconds), seconds * 50) << seconds << " s";
}

// The fields of Modules are static and outlive a test, so they are reset on both sides of it. The
// reset in TearDown also drops references such as mainCharacter while world_ still exists, since
// the fixture's members are destroyed after TearDown.
class ModulesTest : public ::testing::Test {
protected:
    void SetUp() override { ResetModules(); }
    void TearDown() override { ResetModules(); }
    World world_;
};

// Both ends of the range grow by 3 for each level. The magnet starts at 5 to 10, so level 3 gives
// 5 + 9 = 14 to 19 and level 10 gives 35 to 40; the hoverboard starts at 10 to 12 and reaches 40
// to 42.
TEST_F(ModulesTest, ItemDurationsFollowKindAndLevel) {
    const struct { TypeItems item; int* level; int value; Vec2 range; } cases[] = {
        {TypeItems::magnet, &Modules::levelUpgradeMagnet, 0, {5, 10}},
        {TypeItems::magnet, &Modules::levelUpgradeMagnet, 3, {14, 19}},
        {TypeItems::magnet, &Modules::levelUpgradeMagnet, 10, {35, 40}},
        {TypeItems::sneaker, &Modules::levelUpgradePower, 10, {35, 40}},
        {TypeItems::jetpack, &Modules::levelUpgradeRocket, 10, {35, 40}},
        {TypeItems::xpoint, &Modules::levelUpgradeXPoint, 10, {35, 40}},
        {TypeItems::hoverbike, &Modules::levelUpgradeCable, 10, {35, 40}},
        {TypeItems::hoverboard, &Modules::levelUpgradeSkis, 0, {10, 12}},
        {TypeItems::hoverboard, &Modules::levelUpgradeSkis, 10, {40, 42}},
        // Any other kind falls back to the hoverboard's range and level.
        {TypeItems::coin, &Modules::levelUpgradeSkis, 10, {40, 42}},
    };
    for (const auto& c : cases) {
        // Clears the level set by the previous row. Without this, an item that read another item's
        // level would still pass, because most rows use level 10.
        ResetModules();
        *c.level = c.value;
        const Vec2 got = Modules::GetTimeItemUse(c.item);
        EXPECT_EQ(got, c.range) << "item " << static_cast<int>(c.item) << " level " << c.value << " gave (" << got.x
                                << ", " << got.y << ")";
    }
}

TEST_F(ModulesTest, ChildSearchIsDepthFirstInChildOrder) {
    GameObject& root = world_.Create("Root");
    GameObject& first = world_.Create("First", &root);
    GameObject& deep = world_.Create("Target", &first);
    // The second "Target" is a direct child of the root and so nearer than the first one, but it
    // comes after First. A breadth-first search would return this object and fail the test.
    world_.Create("Target", &root);
    EXPECT_EQ(Modules::GetChildObject(&root, "Target"), &deep);
    EXPECT_EQ(Modules::GetChildObject(&root, "Missing"), nullptr);
    EXPECT_EQ(Modules::GetChildObject(&root, "Root"), nullptr) << "the object itself is not its own child";
}

// hero_ and accessory_ are created by member initialisers, which works because world_ belongs to
// the base class and is constructed first. The hero gets a small skeleton, Hips with FootL below
// it, so the bone has to be found at depth.
class AccessoryTest : public ModulesTest {
protected:
    void SetUp() override {
        ModulesTest::SetUp();
        GameObject& hips = world_.Create("Hips", &hero_);
        world_.Create("FootL", &hips);
        // Each entry ties a body code to a bone name and to the local position, rotation and scale
        // the copy gets there. B02 names a bone the hero lacks, for the failing case.
        auto& setup = accessory_.AddBehaviour<ItemAddHero>();
        setup.setupItem.push_back({"B01", "FootL", Vec3(0, 1, 0), Vec3(0, 90, 0), Vec3(2, 2, 2)});
        setup.setupItem.push_back({"B02", "NoSuchBone", Vec3(0), Vec3(0), Vec3(1)});
        world_.Create("Mesh", &accessory_);
    }
    GameObject& hero_ = world_.Create("Hero");
    GameObject& accessory_ = world_.Create("ShoeTemplate");
};

TEST_F(AccessoryTest, AttachesACopyToTheBoneOfTheBodyType) {
    GameObject* shoe = Modules::SetModelUseItem(&hero_, "B01", &accessory_, "Shoe", true);
    ASSERT_NE(shoe, nullptr);
    EXPECT_EQ(shoe->Name(), "Shoe");
    EXPECT_EQ(shoe->Parent(), Modules::GetChildObject(&hero_, "FootL"));
    EXPECT_EQ(shoe->LocalPosition(), Vec3(0, 1, 0));
    EXPECT_NEAR(shoe->LocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(shoe->LocalScale(), Vec3(2, 2, 2));
    EXPECT_NE(Modules::GetChildObject(shoe, "Mesh"), nullptr) << "the template's subtree comes along";

    EXPECT_EQ(Modules::HideModelUseItem(&hero_, "Shoe"), shoe);
    EXPECT_FALSE(shoe->ActiveSelf());
    Modules::RemoveModelUseItem(&hero_, "Shoe");
    // A step passes before the lookup, so the check holds whether the removal acts at once or at
    // the end of a step.
    world_.Step(0.02);
    // The copy can no longer be found under the hero, yet the object itself must stay alive: the
    // next pickup has to return the same pointer.
    EXPECT_EQ(Modules::GetChildObject(&hero_, "Shoe"), nullptr);

    // The next pickup shows the removed copy again, placed and scaled afresh
    // (not scaled twice).
    bool shownAgain = false;
    EXPECT_EQ(Modules::SetModelUseItem(&hero_, "B01", &accessory_, "Shoe", true, &shownAgain), shoe);
    EXPECT_TRUE(shownAgain);
    EXPECT_TRUE(shoe->ActiveSelf());
    EXPECT_EQ(shoe->Name(), "Shoe");
    EXPECT_EQ(shoe->LocalPosition(), Vec3(0, 1, 0));
    EXPECT_EQ(shoe->LocalScale(), Vec3(2, 2, 2));
}

// B99 has no entry in the setup and B02 has one whose bone is missing. The object count shows that
// both are refused without leaving a stray copy in the world.
TEST_F(AccessoryTest, UnknownBodyOrBoneCreatesNothing) {
    const std::size_t before = world_.ObjectCount();
    EXPECT_EQ(Modules::SetModelUseItem(&hero_, "B99", &accessory_, "Shoe", false), nullptr);
    EXPECT_EQ(Modules::SetModelUseItem(&hero_, "B02", &accessory_, "Shoe", false), nullptr);
    EXPECT_EQ(world_.ObjectCount(), before);
    EXPECT_EQ(Modules::HideModelUseItem(&hero_, "Shoe"), nullptr);
}

TEST_F(ModulesTest, SetLayerReachesTheSubtreeOnlyWhenAsked) {
    // A layer's number is its position in this list, so "TransparentFX" is 1 and "Hero" is 2.
    SetLayerNames({"Default", "TransparentFX", "Hero"});
    GameObject& root = world_.Create("Root");
    GameObject& child = world_.Create("Child", &root);
    GameObject& grandchild = world_.Create("Grandchild", &child);
    Modules::SetLayer(&root, "Hero", false);
    EXPECT_EQ(root.layer, 2);
    EXPECT_EQ(child.layer, 0);
    Modules::SetLayer(&root, "TransparentFX", true);
    EXPECT_EQ(grandchild.layer, 1);
    Modules::SetLayer(&root, "NoSuchLayer", true);
    EXPECT_EQ(grandchild.layer, 1) << "an unknown layer name leaves layers alone";
    // The names are not held by the fixture, so the list is cut back here to keep later tests from
    // seeing this one's layers.
    SetLayerNames({"Default"});
}

// Apart from linkPost, each field checked below is first moved off its initial value; otherwise a
// reset that skipped it would go unnoticed.
TEST_F(ModulesTest, ResetRestoresInitialValues) {
    Modules::totalKey = 99;
    Modules::listHeroUnlock = {"001", "004"};
    Modules::statusGame = StatusGame::over;
    Modules::timeUseSkis = Vec2(1, 1);
    Modules::mainCharacter = world_.Create("Hero").Ref();
    ResetModules();
    EXPECT_EQ(Modules::totalKey, 10);
    EXPECT_EQ(Modules::listHeroUnlock, StringList{"001"});
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_EQ(Modules::timeUseSkis, Vec2(10, 12));
    EXPECT_FALSE(Modules::mainCharacter);
    EXPECT_EQ(Modules::linkPost, "http://127.0.0.1:8080/PostScoreKQ.php");
}

TEST_F(ModulesTest, DriverSeesEveryFieldUnderItsOwnName) {
    FieldRegistry registry;
    RegisterModulesFields(registry);
    const auto dump = registry.Dump();
    // Shows how each kind of field appears in the dump: an enum as its number, a Vec2 as an array
    // of two floats, a list as an array of strings and an empty scene reference as null.
    const struct { const char* name; nlohmann::json value; } cases[] = {
        {"totalKey", 10}, {"totalScore", 100.0f}, {"statusGame", 0}, {"gameGuide", "YES"},
        {"listSkisUnlock", nlohmann::json::array({"001"})}, {"allowUseHoverbike", true},
        {"timeUseSkis", nlohmann::json::array({10.0f, 12.0f})}, {"KTCScenes", nlohmann::json::array({480.0f, 800.0f})},
        {"mainCharacter", nullptr}, {"fbHighScore", nlohmann::json::array()}, {"audioButton", ""},
        {"linkGetChallenge", "http://127.0.0.1:8080/GetChallenge.php"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(dump.contains(c.name)) << c.name << " missing from the dump";
        EXPECT_EQ(nlohmann::json(dump[c.name]), c.value) << c.name;
    }

    // Set takes the value as text and returns an error message, so an empty result means success.
    // An enum is set by its number, and a number without a state is refused.
    EXPECT_EQ(registry.Set("totalKey", "5"), "");
    EXPECT_EQ(Modules::totalKey, 5);
    EXPECT_EQ(registry.Set("statusGame", "5"), "");
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_NE(registry.Set("statusGame", "8"), "") << "no such state";
    EXPECT_NE(registry.Set("mainCharacter", "Hero"), "") << "scene references are read-only";

    Modules::mainCharacter = world_.Create("Hero").Ref();
    // A reference that is set reads as the name of its object; an empty one appeared as null in
    // the dump above.
    EXPECT_EQ(*registry.Get("mainCharacter"), "Hero");
}

TEST(TypeAniRun, NamesCoverEveryValue) {
    EXPECT_EQ(TypeAniRunName(TypeAniRun::none), "none");
    EXPECT_EQ(TypeAniRunName(TypeAniRun::moveCableMagnetLeft), "moveCableMagnetLeft");
    EXPECT_EQ(TypeAniRunName(TypeAniRun::dieCatch), "dieCatch");
    // The cast forces a number for which the lookup has no name; the answer must be empty text.
    EXPECT_EQ(TypeAniRunName(static_cast<TypeAniRun>(61)), "");
}

}  // namespace
}  // namespace lw
