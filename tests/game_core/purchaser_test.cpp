// Free packages through the rewarded video: what each product id pays, that
// one video pays once, and the package button's texts from its entry.
#include "game/core/purchaser.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/scene_ui/scene_ui.h"
#include "engine/ui/ui.h"
#include "game/core/modules.h"
#include "game/core/product_button.h"
#include "game/core/save_load_data.h"
#include "tests/game_core/game_core_fixture.h"
#include "tests/support/test_platform.h"

namespace lw::test {
namespace {

// The environment variable names the source tree. Without it the tests must be started from the
// root of that tree, or the content folder will not be found.
std::filesystem::path Content() {
    const char* dir = std::getenv("LANEWAY_SOURCE_DIR");
    return (dir ? std::filesystem::path(dir) : std::filesystem::current_path()) / "content";
}

class PurchaserTest : public GameCoreTest {
protected:
    // The base fixture comes first, as it prepares the state that the next lines change. Keys are
    // set to 0 so that the totals checked later equal the amounts paid, and videos earn their
    // reward unless a test turns that off.
    void SetUp() override {
        GameCoreTest::SetUp();
        purchaser_ = &world_.Create("Purchaser").AddBehaviour<Purchaser>(platform_);
        platform_.videoEarnsReward = true;
        Modules::totalKey = 0;
    }
    TestPlatform platform_;
    Purchaser* purchaser_ = nullptr;
};

TEST_F(PurchaserTest, EachProductIdPaysItsFixedAmountCoinsFirst) {
    // The product id is searched for a word instead of being compared whole, and "coin" is tested
    // before "key". So "coin_and_key" and "keycoin" both pay 20000 coins and no keys, and an id
    // with neither word pays nothing.
    const struct {
        const char* productId;
        int coins, keys;
    } cases[] = {
        {"coin_small", 20000, 0},
        {"free.coins.big", 20000, 0},
        {"key_small", 0, 10},
        {"coin_and_key", 20000, 0},
        {"keycoin", 20000, 0},
        {"hoverboard", 0, 0},
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        // Starts each row from empty totals and an empty store, so payments do not add up from row
        // to row.
        SetUp();
        purchaser_->GameVideo(c.productId);
        EXPECT_EQ(Modules::totalCoin, c.coins) << c.productId;
        EXPECT_EQ(Modules::totalKey, c.keys) << c.productId;
        // The stored text is read without a restart, which shows that the grant itself saves. A
        // row that pays no coins must leave the key unwritten, and that reads as empty text.
        EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), c.coins ? "20000" : "") << "saved at once";
        EXPECT_EQ(platform_.lastVideoRequest, c.productId);
        TearDown();
    }
}

TEST_F(PurchaserTest, OneVideoPaysOnceAndAnUnaskedCallbackPaysNothing) {
    // The test platform has answered by the time GameVideo returns. The pending product id is
    // cleared when it is paid, so the repeated callback finds nothing to pay and the keys stay at
    // 10.
    purchaser_->GameVideo("key_small");
    purchaser_->GameVideoCallBack();  // the host repeating its answer
    EXPECT_EQ(Modules::totalKey, 10);
    EXPECT_EQ(purchaser_->productId_temp, "");

    platform_.videoEarnsReward = false;
    purchaser_->GameVideo("coin_small");
    EXPECT_EQ(purchaser_->productId_temp, "") << "a video left early forgets its package";
    purchaser_->GameVideoCallBack();
    EXPECT_EQ(Modules::totalCoin, 0);
}

// The two callbacks redraw the shop and are counted separately, so a coin grant must not refresh
// the keys, nor the other way round.
TEST_F(PurchaserTest, TheShopsCountersFollowAGrantOnlyWhileTheShopIsShown) {
    GameObject& shop = world_.Create("ContainShopItem");
    Modules::containShopItem = shop.Ref();
    int coinRefreshes = 0, keyRefreshes = 0;
    purchaser_->updateShopCoins = [&] { ++coinRefreshes; };
    purchaser_->updateShopKeys = [&] { ++keyRefreshes; };
    purchaser_->GameVideo("coin_a");
    purchaser_->GameVideo("key_a");
    shop.SetActive(false);
    purchaser_->GameVideo("coin_b");
    EXPECT_EQ(coinRefreshes, 1);
    EXPECT_EQ(keyRefreshes, 1);
    // The grant made while the shop was hidden is still paid: two coin packages of 20000 each.
    // Only the redraw is skipped.
    EXPECT_EQ(Modules::totalCoin, 40000);
}

TEST_F(PurchaserTest, APackageButtonShowsItsEntryAndAsksForItsVideo) {
    // The second row has a count of 1 to get the singular "1 Key". Names such as shopStartPurchase
    // stand in the expected text because a lookup without a language table returns the key itself.
    const struct {
        RewardPackage entry;
        const char* description;
        const char* modification;
        float saleAlpha;
    } cases[] = {
        {{"coins", "coin_free", 1, 0, 20000, "iconCoin", "badgeSale"}, "shopStartPurchase 20000 shopEndCoinPurchase",
         "20000 Coins", 1.0f},
        {{"one", "key_one", 0, 1, 1, "iconKey", ""}, "shopStartPurchase 1 shopEndKeysPurchase", "1 Key", 0.0f},
    };
    for (const auto& c : cases) {
        SetUp();
        ui::Ui ui;
        auto layout = std::make_unique<ui::Button>("ProductButton");
        for (const char* name : {"Title", "Description", "Price", "Modification", "TextButton"})
            layout->AddChild(std::make_unique<ui::Text>(name));
        for (const char* name : {"Image", "IconSale"}) layout->AddChild(std::make_unique<ui::Image>(name));
        // Builds a scene object for each widget of the layout under the same name. The button
        // finds its parts through these objects.
        GameObject& button = MirrorWidgets(world_, ui.Root().AddChild(std::move(layout)), nullptr);
        auto& product = button.AddBehaviour<ProductButton>();
        // The search result is dereferenced at once, so every name used below must exist in the
        // layout above.
        auto part = [&](const char* name) { return button.FindDescendant(name)->Ref(); };
        product.title = part("Title");
        product.description = part("Description");
        product.price = part("Price");
        product.modification = part("Modification");
        product.textButton = part("TextButton");
        product.image = part("Image");
        product.iconSale = part("IconSale");
        product.UpdateData(c.entry);
        EXPECT_EQ(WidgetOf<ui::Text>(product.description)->content, c.description);
        EXPECT_EQ(WidgetOf<ui::Text>(product.modification)->content, c.modification);
        EXPECT_EQ(WidgetOf<ui::Text>(product.price)->content, "免费获取");
        EXPECT_EQ(WidgetOf<ui::Image>(product.image)->sprite, c.entry.picture);
        EXPECT_EQ(WidgetOf<ui::Image>(product.iconSale)->color.a, c.saleAlpha);
        // Calls the handler as a tap would. The platform must then be asked for the product id of
        // this entry.
        WidgetOf<ui::Button>(&button)->onClick();
        EXPECT_EQ(platform_.lastVideoRequest, c.entry.productId);
        world_.DestroyImmediate(&button);  // before its widgets go
        TearDown();
    }
}

TEST_F(PurchaserTest, EveryShippedFreePackagePromisesWhatItsVideoPays) {
    for (const RewardPackage& p : LoadRewardPackages(Content() / "ui" / "reward_packages.json")) {
        // Compares the shipped list with the amounts the code pays, as the two are kept apart and
        // could drift. Kind 0 stands for coins and 1 for keys. ASSERT guards the dereference that
        // follows: an id that pays nothing has no reward to look at.
        const auto reward = PackageVideoReward(p.productId);
        ASSERT_TRUE(reward) << p.name;
        EXPECT_EQ(reward->kind == TypeItems::coin ? 0 : 1, p.kind) << p.name;
        EXPECT_EQ(reward->amount, p.count) << p.name << ": the button would promise another amount";
    }
}

}  // namespace
}  // namespace lw::test
