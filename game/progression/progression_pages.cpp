// The progression pages as scene objects, handed to Modules and the ports.
#include "game/progression/progression_pages.h"

#include <nlohmann/json.hpp>

#include "engine/driver/field_registry.h"
#include "engine/scene_ui/scene_ui.h"
#include "game/core/game_context.h"
#include "game/core/modules.h"
#include "game/core/scene_ports.h"
#include "game/progression/page_open_mystery_box.h"

namespace lw {
namespace {

using M = Modules;

ObjectRef Child(GameObject& root, std::string_view name) {
    GameObject* child = M::GetChildObject(&root, name);
    return child ? child->Ref() : ObjectRef{};
}

// The five prizes in kind order, with the ranges of their amounts.
std::vector<ItemBonusInformation> PrizeTemplates() {
    return {
        {0, 0, Vec2(100.0f, 1000.0f), "iconCoin"},
        {1, 1, Vec2(1.0f, 3.0f), "iconKey"},
        {2, 2, Vec2(1.0f, 3.0f), "iconHoverboard"},
        {3, 3, Vec2(1.0f, 2.0f), "iconHeadStart"},
        {4, 4, Vec2(1.0f, 2.0f), "iconScoreBooster"},
    };
}

PageOpenMysteryBox* BoxPage() {
    GameObject* camera = M::GetChildObject(M::containOpenBox.Get(), "MainCamera");
    return camera ? camera->GetBehaviour<PageOpenMysteryBox>() : nullptr;
}

PageOpenMysteryBox& BuildBoxPage(GameContext& game) {
    const std::string file = (game.content / "ui" / "page_open_box.json").string();
    GameObject& page = InstantiateLayout(game.world, file, game.ui.Root(), nullptr);
    M::containOpenBox = page.Ref();
    auto& p = game.world.Create("MainCamera", &page).AddBehaviour<PageOpenMysteryBox>();
    p.listItemBonus = PrizeTemplates();
    p.input = &game.input;
    p.containItemBonus = Child(page, "ContainItemBonus");
    p.itemBonus = Child(page, "ItemBonus");
    p.mysteryBox = Child(page, "MysteryBox");
    p.effectExplosion = Child(page, "EffectExplosion");
    p.effectAura = Child(page, "EffectAura");
    p.textKey = Child(page, "TextKey");
    p.textCoin = Child(page, "TextCoin");
    p.textBox = Child(page, "TextBox");
    p.textStatus = Child(page, "TextStatus");
    p.textTitleItem = Child(page, "TextTitleItem");
    p.textNoteItem = Child(page, "TextNoteItem");
    if (auto* tap = ChildWidget<ui::Button>(&page, "ButtonTapScene")) tap->onClick = [&p] { p.TapScene(); };
    page.SetActive(false);
    return p;
}

void ConnectBoxPorts(ScenePorts& ports) {
    // The box page is one more page the run's end and the high-score page open.
    ports.callStartPage = [others = std::move(ports.callStartPage)](GameObject& camera) {
        if (auto* box = camera.GetBehaviour<PageOpenMysteryBox>()) {
            box->CallStart();
            return;
        }
        if (others) others(camera);
    };
    ports.openBoughtBox = [] {
        PageOpenMysteryBox* page = BoxPage();
        if (!page) return;
        M::nextPageOpenBox = "ShopItems";
        if (GameObject* shop = M::containShopItem.Get()) shop->SetActive(false);
        M::containOpenBox->SetActive(true);
        page->CallStartBought();
    };
}

void RegisterBoxFields(FieldRegistry& fields) {
    fields.Add("box.kind", [] {
        const PageOpenMysteryBox* page = BoxPage();
        return nlohmann::json(page ? page->ShownKind() : -1);
    });
    fields.Add("box.amount", [] {
        const PageOpenMysteryBox* page = BoxPage();
        return nlohmann::json(page ? page->ShownAmount() : 0);
    });
}

}  // namespace

void BuildProgressionPages(GameContext& game, ScenePorts& ports) {
    BuildBoxPage(game);
    ConnectBoxPorts(ports);
    RegisterBoxFields(game.fields);
}

}  // namespace lw
