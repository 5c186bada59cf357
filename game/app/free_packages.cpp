// The packages are content/ui/reward_packages.json; the buttons the shop
// page's "ButtonFreeCoins" and "ButtonFreeKeys", each showing its amount.
#include "game/app/free_packages.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/driver/field_registry.h"
#include "engine/scene_ui/scene_ui.h"
#include "game/core/game_context.h"
#include "game/core/modules.h"
#include "game/core/product_button.h"
#include "game/core/purchaser.h"
#include "game/progression/page_shop_items.h"

namespace lw {

// Turns the shop's two free buttons into working package buttons and ties the shop to the named
// fields and the purchaser. It finds everything through Modules::containShopItem and returns
// without doing anything when that is unset, so the shop has to exist first. Buttons that are
// missing are passed over one by one. The fields look their widgets up at each read, while the
// purchaser gets callbacks into PageShopItems.
void ConnectFreePackages(GameContext& game, Purchaser& purchaser) {
    GameObject* shop = Modules::containShopItem.Get();
    if (!shop) return;
    const auto packages = LoadRewardPackages(game.content / "ui" / "reward_packages.json");
    // The first entry spells out std::pair and so fixes the element type; the later ones can then
    // be plain braces.
    for (const auto& [buttonName, package] : {std::pair{"ButtonFreeCoins", "freeCoins"}, {"ButtonFreeKeys", "freeKeys"}}) {
        GameObject* button = Modules::GetChildObject(shop, buttonName);
        if (!button) continue;
        auto& product = button->AddBehaviour<ProductButton>();
        product.packages = packages;
        product.Name = package;
        if (GameObject* label = Modules::GetChildObject(button, "Label")) product.modification = label->Ref();
        if (GameObject* symbol = Modules::GetChildObject(button, "Symbol")) product.image = symbol->Ref();
        button->SetActive(true);  // the layout keeps them hidden until they have a package
    }
    // What the shop shows: the free buttons' amounts and its coin and key counters.
    for (const auto& [field, widget] : {std::pair{"shop.freeCoins", "ButtonFreeCoins"}, {"shop.freeKeys", "ButtonFreeKeys"},
                                        {"shop.coinText", "TextCoin"}, {"shop.keyText", "TextKey"}})
        game.fields.Add(field, [shopRef = shop->Ref(), name = widget] {
            GameObject* o = Modules::GetChildObject(shopRef.Get(), name);
            // A widget that is itself a ui::Text is read directly; for others, such as a button,
            // the text comes from the "Label" child.
            GameObject* label = o && !WidgetOf<ui::Text>(o) ? Modules::GetChildObject(o, "Label") : o;
            auto* text = WidgetOf<ui::Text>(label);
            // With no text widget the field reads as an empty string, not as an error.
            return nlohmann::json(text ? text->content : "");
        });
    GameObject* camera = Modules::GetChildObject(shop, "MainCamera");
    if (auto* page = camera ? camera->GetBehaviour<PageShopItems>() : nullptr) {
        // The callbacks hold a plain pointer, so the page must live as long as the purchaser may
        // call them.
        purchaser.updateShopCoins = [page] { page->UpdateCoins(); };
        purchaser.updateShopKeys = [page] { page->UpdateKeys(); };
    }
}

}  // namespace lw
