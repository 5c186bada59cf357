// Assembly of the shop and the character page: their layouts, the rows'
// behaviours with their scene data (prices from content/shop.json, the
// catalogue), the buttons, and the driver's view of both pages.
#include "game/progression/progression_pages.h"

#include <map>

#include "engine/base/log.h"
#include "engine/content/json_reader.h"
#include "engine/scene_ui/scene_ui.h"
#include "game/core/effect_up_score.h"
#include "game/core/modules.h"
#include "game/core/scene_ports.h"
#include "game/progression/button_down_item.h"
#include "game/progression/page_construct_hero.h"
#include "game/progression/page_shop_items.h"
#include "game/progression/shop_items.h"
#include "game/runner/hero_controller.h"

namespace lw {
namespace {

using M = Modules;
namespace fs = std::filesystem;

// Turns two layout files into working pages and connects them to the rest of the game. Each
// builder creates the layout, puts the page's behaviour on a child named "MainCamera", stores
// references to the named widgets and leaves the page hidden. BuildProgressionPages then sets the
// ports through which other pages start these two. The fields registered at the end look the pages
// up again through Modules whenever they are read, so they hold no pointers to widgets. Names are
// the link throughout: a layout name must match the string built here.
constexpr auto Child = &Modules::GetChildRef;

// The row's picture opens it to show its note.
void AddExpander(GameObject& page, GameObject& row, std::string_view list, const ObjectRef& note) {
    // The first three letters, "Row", are cut off: "RowItem2" leads to "ButDownItem2" and
    // "RowUpgrade0" to "ButDownUpgrade0". A row without such a button simply cannot be opened.
    GameObject* button = M::GetChildObject(&row, "ButDown" + row.Name().substr(3));
    if (!button) return;
    auto& down = button->AddBehaviour<ButtonDownItem>();
    down.listItems = Child(page, list);
    down.row = row.Ref();
    down.note = note;
    // The handler keeps a reference to the behaviour, which sits on the same object as the button.
    if (auto* widget = WidgetOf<ui::Button>(button)) widget->onClick = [&down] { down.ButtonClick(); };
}

// A button the layout does not have is passed over, so a layout may leave one out.
void OnClick(GameObject& root, std::string_view button, std::function<void()> action) {
    if (auto* widget = ChildWidget<ui::Button>(&root, button)) widget->onClick = std::move(action);
}

// The single-use items' prices, by code.
std::map<int, int> ReadItemPrices(const fs::path& file) {
    const JsonDocument document = JsonDocument::Load(file);
    JsonReader root(document);
    root.ExpectObject();
    // Taken so that the check for unknown keys at the end does not refuse the file's comment.
    root.Take("comment");
    JsonReader items = root.Require("items");
    items.ExpectArray();
    std::map<int, int> prices;
    for (std::size_t i = 0; i < items.Size(); ++i) {
        JsonReader item = items.Item(i);
        item.ExpectObject();
        const int code = item.Integer("codeItem", 2, 5);
        // emplace does not replace an existing entry, so a code listed twice is reported instead
        // of one price silently winning.
        if (!prices.emplace(code, item.Integer("costItem", 0, 100000000)).second) item.FailAt("codeItem", "listed twice");
        item.RejectUnknown();
    }
    root.RejectUnknown();
    // Each code from 2 to 5 needs a price, because BuildSingleRows fetches it with at(), which
    // throws on a missing key.
    for (int code = 2; code <= 5; ++code)
        if (!prices.count(code)) items.Fail("no price for item " + std::to_string(code));
    return prices;
}

// Ties one item code to its text keys and its layout names. The code also ends the names of the
// row's widgets and picks its price.
struct SingleRow {
    int code;
    const char* key;   // the row's title; its note is the "shopDetail" text
    const char* name;  // the layout's names
    const char* note;
};
// The codes must stay within the range ReadItemPrices accepts. A row with code 6 would need that
// range and the completeness check widened as well.
constexpr SingleRow kSingleRows[] = {
    {2, "shopHoverboard", "Hoverboard", "shopDetailHoverboard"},
    {3, "shopChestBox", "ChestBox", "shopDetailChestbox"},
    {4, "shopHeadStart", "HeadStart", "shopDetailHeadstart"},
    {5, "shopScoreBooster", "ScoreBooster", "shopDetailScoreBooster"},
};

// Upgrade codes are counted apart from item codes: the hoverboard is item 2 in the table above but
// upgrade 5 here. The key serves both the title and the power-up's name in the note.
struct UpgradeRow {
    int code;
    const char* key;
    const char* name;
};
constexpr UpgradeRow kUpgradeRows[] = {
    {0, "shopJetpack", "Jetpack"},     {1, "shopSneaker", "SuperSneaker"},    {2, "shopCoinMagnet", "Magnet"},
    {3, "shop2xMultiplier", "Multiplier"}, {4, "shopHoverbike", "Hoverbike"}, {5, "shopHoverboard", "HoverboardU"},
};

void BuildSingleRows(GameObject& page, PageShopItems& p, const std::map<int, int>& prices, ScenePorts& ports) {
    for (const SingleRow& row : kSingleRows) {
        const std::string code = std::to_string(row.code);
        GameObject* rowObject = M::GetChildObject(&page, "RowItem" + code);
        GameObject* button = M::GetChildObject(&page, "ButtonBuyItem" + code);
        // A row lacking either object is skipped whole, so it gets no behaviours and adds no
        // labels to the page's lists.
        if (!rowObject || !button) continue;
        auto& line = rowObject->AddBehaviour<BuyItemController>();
        line.codeItem = row.code;
        line.textTotal = Child(*rowObject, "TextTotalItem" + code);
        p.listSingleItems.push_back(rowObject->Ref());

        auto& buy = button->AddBehaviour<ButtonBuyItem>();
        buy.codeItem = row.code;
        buy.costItem = prices.at(row.code);
        buy.textCost = Child(*rowObject, "TextCostItem" + code);
        // The button's note and the row's count line are the same label, so whichever writes last
        // is what the player sees.
        buy.textNote = line.textTotal;
        buy.textCoin = p.textCoin;
        // Code 3 is the chest box. The port is read at the click, not here, so openBoughtBox may
        // be set after the shop is built; ports itself must outlive the button.
        if (row.code == 3)
            buy.openBox = [&ports] {
                if (ports.openBoughtBox)
                    ports.openBoughtBox();
                else
                    LogInfo("no box page in this scene: the shop stays open");
            };
        // The label only shows the price the button charges.
        if (auto* cost = WidgetOf<ui::Text>(buy.textCost)) cost->content = std::to_string(buy.costItem);
        OnClick(*rowObject, "ButtonBuyItem" + code, [&buy] { buy.ButtonClick(); });

        // For the chest box this finds "TextChestBox" for the title and "TextChestBoxNote" for the
        // note.
        p.titles.emplace_back(Child(*rowObject, std::string("Text") + row.name), row.key);
        p.notes.emplace_back(Child(*rowObject, std::string("Text") + row.name + "Note"), row.note);
        // Takes the note just added, so this must come directly after the line that adds it.
        AddExpander(page, *rowObject, "ListItems", p.notes.back().first);
        p.titles.emplace_back(Child(*button, "TextBuy"), "shopButtonBuy");
    }
}

void BuildUpgradeRows(GameObject& page, PageShopItems& p) {
    for (const UpgradeRow& row : kUpgradeRows) {
        const std::string code = std::to_string(row.code);
        GameObject* rowObject = M::GetChildObject(&page, "RowUpgrade" + code);
        GameObject* button = M::GetChildObject(&page, "ButtonUpgradesItem" + code);
        // As with the single-use rows, both objects must be there or the whole row is left out.
        if (!rowObject || !button) continue;
        auto& controller = rowObject->AddBehaviour<UpgradesController>();
        controller.codeItem = row.code;
        controller.progressBox = Child(*rowObject, "ProgressBox" + code);
        controller.textCost = Child(*rowObject, "TextCostUpgrade" + code);
        controller.textNote = Child(*rowObject, "TextUpgradeNote" + code);
        p.upgradeRows.push_back(rowObject->Ref());

        auto& buy = button->AddBehaviour<ButtonUpgradesItem>();
        buy.codeItem = row.code;
        // This progressBox is "ProgressBack", while the controller's field of the same name holds
        // "ProgressBox": two different widgets, not to be merged.
        buy.progressBox = Child(*rowObject, "ProgressBack" + code);
        buy.textCost = controller.textCost;
        buy.textNote = controller.textNote;
        buy.textCoin = p.textCoin;
        buy.row = rowObject->Ref();
        OnClick(*rowObject, "ButtonUpgradesItem" + code, [&buy] { buy.ButtonClick(); });

        p.titles.emplace_back(Child(*rowObject, std::string("Text") + row.name), row.key);
        // Stores the title's key again rather than a text of its own: ChangeAllLanguage puts the
        // shared sentence before it. That is why these labels go into upgradeNotes and not into
        // notes.
        p.upgradeNotes.emplace_back(Child(*rowObject, std::string("Text") + row.name + "Note"), row.key);
        AddExpander(page, *rowObject, "ListUpgrades", p.upgradeNotes.back().first);
        p.titles.emplace_back(Child(*button, "TextBuy"), "shopButtonBuy");
    }
}

PageShopItems& BuildShop(GameContext& game, ScenePorts& ports) {
    const fs::path ui = game.content / "ui";
    GameObject& page = InstantiateLayout(game.world, (ui / "page_shop_items.json").string(), game.ui.Root(), nullptr);
    M::containShopItem = page.Ref();
    // The name matters: other code finds the page's behaviour by looking for a child called
    // "MainCamera".
    auto& p = game.world.Create("MainCamera", &page).AddBehaviour<PageShopItems>();
    p.input = &game.input;
    p.stylesFile = (ui / "styles.json").string();
    p.textKey = Child(page, "TextKey");
    p.textCoin = Child(page, "TextCoin");
    p.textHighScore = Child(page, "TextHighScore");
    // CallStart looks for this effect on the label to show the best score; without it the label is
    // left alone.
    if (GameObject* score = p.textHighScore.Get()) score->AddBehaviour<EffectUpScore>();
    p.panelBuyItem = Child(page, "PanelBuyItem");
    p.panelUpgrades = Child(page, "PanelUpgrades");
    p.tabBuyItem = Child(page, "ButtonShopBuyItem");
    p.tabUpgrades = Child(page, "ButtonShopUpgrades");
    // Labels of the same text in different places share one key, as the A and B labels of both
    // tabs do.
    for (const auto& [label, key] : {std::pair{"TextBuyItemA", "shopBuyItem"}, {"TextBuyItemB", "shopBuyItem"},
                                     {"TextUpgradeA", "shopUpgrades"}, {"TextUpgradeB", "shopUpgrades"},
                                     {"TextBuyCoins", "shopBuyCoin"}, {"TextBuyKeys", "shopBuyKey"},
                                     {"TextSingleUse", "shopSingleUse"}, {"TextPlay", "menuPlay"},
                                     {"TextHome", "playGoHome"}, {"TextRank", "menuTopRun"}, {"TextBest", "topScore"}})
        p.titles.emplace_back(Child(page, label), key);

    // The rows copy p.textCoin into their buttons, so the references above must be set before the
    // rows are built.
    BuildSingleRows(page, p, ReadItemPrices(game.content / "shop.json"), ports);
    BuildUpgradeRows(page, p);
    OnClick(page, "ButtonShopBuyItem", [&p] { p.ButtonBuyItemClick(); });
    OnClick(page, "ButtonShopUpgrades", [&p] { p.ButtonUpgradesClick(); });
    OnClick(page, "ButtonShopPlay", [&p] { p.ButtonPlayClick(); });
    OnClick(page, "ButtonShopHome", [&p] { p.ButtonGoHomeClick(); });
    OnClick(page, "ButtonShopRank", [&p] { p.ButtonRankClick(); });
    page.SetActive(false);
    return p;
}

// Gives the page its widgets, its catalogue and its file paths, but builds no strip entries. Those
// come later from the page itself, which needs the catalogue and the entry layout set here first.
void BuildHeroPage(GameContext& game) {
    const fs::path ui = game.content / "ui";
    GameObject& page = InstantiateLayout(game.world, (ui / "page_construct_hero.json").string(), game.ui.Root(), nullptr);
    M::containHeroConstruct = page.Ref();
    auto& p = game.world.Create("MainCamera", &page).AddBehaviour<PageConstructHero>();
    p.input = &game.input;
    p.stylesFile = (ui / "styles.json").string();
    p.itemLayout = (ui / "hero_strip_entry.json").string();
    p.catalogue = LoadCatalogue(game.content);
    p.textKey = Child(page, "TextKey");
    p.textCoin = Child(page, "TextCoin");
    p.textHighScore = Child(page, "TextHighScore");
    if (GameObject* score = p.textHighScore.Get()) score->AddBehaviour<EffectUpScore>();
    p.panelBuyHero = Child(page, "PanelBuyHero");
    p.panelBuySkis = Child(page, "PanelBuySkis");
    p.tabHero = Child(page, "ButtonBuyHero");
    p.tabSkis = Child(page, "ButtonBuySkis");
    p.textValueHero = Child(page, "TextValueHero");
    p.textValueSkis = Child(page, "TextValueSkis");
    p.textNoteHero = Child(page, "TextNoteHero");
    p.textNoteSkis = Child(page, "TextNoteSkis");
    p.contentHero = Child(page, "ContentHero");
    p.contentSkis = Child(page, "ContentSkis");
    p.iconHeroSale = Child(page, "IconHeroSale");
    p.iconSkisSale = Child(page, "IconSkisSale");
    p.textCharactersA = Child(page, "TextCharactersA");
    p.textHoverboardA = Child(page, "TextHoverboardA");
    p.textPlay = Child(page, "TextPlay");
    p.textHome = Child(page, "TextHome");
    p.textRank = Child(page, "TextRank");
    p.textBest = Child(page, "TextBest");
    // The true asks for the button sound, since these calls come from a tap.
    OnClick(page, "ButtonBuyHero", [&p] { p.ButtonBuyHeroClick(true); });
    OnClick(page, "ButtonBuySkis", [&p] { p.ButtonBuySkisClick(true); });
    OnClick(page, "ButtonCoinHero", [&p] { p.ButtonCoinHeroClick(); });
    OnClick(page, "ButtonCoinSkis", [&p] { p.ButtonCoinSkisClick(); });
    OnClick(page, "ButtonHeroPlay", [&p] { p.ButtonPlayClick(); });
    OnClick(page, "ButtonHeroHome", [&p] { p.ButtonGoHomeClick(); });
    OnClick(page, "ButtonHeroRank", [&p] { p.ButtonRankClick(); });
    page.SetActive(false);
}

// Searches anew on each call and gives null when there is no such page, which the fields below
// turn into empty values.
PageConstructHero* HeroPage() {
    GameObject* camera = M::GetChildObject(M::containHeroConstruct.Get(), "MainCamera");
    return camera ? camera->GetBehaviour<PageConstructHero>() : nullptr;
}

// The strip of the tab on show.
ObjectRef ShownStrip() {
    const PageConstructHero* page = HeroPage();
    if (!page) return {};
    const GameObject* skis = page->panelBuySkis.Get();
    // Looks at the panel's own switch, not at whether the page is visible, so the answer holds
    // while the page is hidden. If the board panel is off or absent, the character strip is the
    // answer.
    return skis && skis->ActiveSelf() ? page->contentSkis : page->contentHero;
}

}  // namespace

void BuildProgressionPages(GameContext& game, ScenePorts& ports) {
    BuildHeroPage(game);
    PageShopItems& shop = BuildShop(game, ports);
    // Keeps a reference to the shop's behaviour, so the shop must exist for as long as this port
    // can be called.
    ports.callStartShop = [&shop] { shop.CallStart(); };
    // Puts these pages in front of the handler that was there before. The old function is copied
    // into next before the assignment replaces it, so a camera of another page is passed on and
    // does not loop back here. A later plain assignment to callStartPage would cut these two pages
    // off.
    ports.callStartPage = [next = ports.callStartPage](GameObject& camera) {
        if (!CallStartProgressionPage(camera) && next) next(camera);
    };
}

// Tells the pages apart by the behaviour on the camera. The result says whether the start was
// dealt with here, and false lets the chained handler try.
bool CallStartProgressionPage(GameObject& pageCamera) {
    if (auto* page = pageCamera.GetBehaviour<PageShopItems>()) {
        page->CallStart();
        return true;
    }
    if (auto* page = pageCamera.GetBehaviour<PageConstructHero>()) {
        page->CallStart();
        return true;
    }
    return false;
}

// The text a player reads on a shop label, "" while it is hidden.
nlohmann::json ShownText(std::string_view name) {
    GameObject* label = M::GetChildObject(M::containShopItem.Get(), name);
    // Being active itself is not enough: a label on a hidden tab or in a closed shop also reads as
    // "".
    const auto* text = label && label->ActiveInHierarchy() ? WidgetOf<ui::Text>(label) : nullptr;
    return text ? text->content : "";
}

void RegisterProgressionFields(FieldRegistry& fields) {
    for (const SingleRow& row : kSingleRows) {
        const std::string code = std::to_string(row.code);
        // The code is captured by value because the string ends with this turn of the loop, while
        // the field is read much later.
        fields.Add("shop.itemNote" + code, [code] { return ShownText("TextTotalItem" + code); });
        fields.Add("shop.itemCost" + code, [code] { return ShownText("TextCostItem" + code); });
    }
    for (const UpgradeRow& row : kUpgradeRows) {
        const std::string code = std::to_string(row.code);
        fields.Add("shop.upgradeNote" + code, [code] { return ShownText("TextUpgradeNote" + code); });
        fields.Add("shop.upgradeCost" + code, [code] { return ShownText("TextCostUpgrade" + code); });
    }
    // Gives the code the page holds as its current character, or "" when the scene has no such
    // page.
    fields.Add("heroPage.viewHero", [] {
        const PageConstructHero* page = HeroPage();
        return nlohmann::json(page ? page->CodeHeroChoose() : "");
    });
    fields.Add("heroPage.viewSkis", [] {
        const PageConstructHero* page = HeroPage();
        return nlohmann::json(page ? page->CodeSkisChoose() : "");
    });
    // What the buy/choose button of each tab says.
    fields.Add("heroPage.labelHero", [] {
        const PageConstructHero* page = HeroPage();
        const auto* text = page ? WidgetOf<ui::Text>(page->textValueHero) : nullptr;
        return nlohmann::json(text ? text->content : "");
    });
    fields.Add("heroPage.labelSkis", [] {
        const PageConstructHero* page = HeroPage();
        const auto* text = page ? WidgetOf<ui::Text>(page->textValueSkis) : nullptr;
        return nlohmann::json(text ? text->content : "");
    });
    // The code of the large model on show, and the board it rides.
    fields.Add("heroPage.display", [] {
        const PageConstructHero* page = HeroPage();
        const GameObject* model = page ? page->DisplayModel() : nullptr;
        const auto* hero = model ? model->GetBehaviour<HeroController>() : nullptr;
        return nlohmann::json(hero ? hero->idHero : "");
    });
    // The entries of the strip on show, in order, and whether it is still being built.
    fields.Add("heroPage.entries", [] {
        nlohmann::json names = nlohmann::json::array();
        // Stays an empty list when there is no strip. While the strip is being built, it holds the
        // entries made so far.
        if (const GameObject* strip = ShownStrip().Get())
            for (std::size_t i = 0; i < strip->ChildCount(); ++i)
                if (const GameObject* entry = strip->Child(i)) names.push_back(entry->Name());
        return names;
    });
    fields.Add("heroPage.building", [] {
        const PageConstructHero* page = HeroPage();
        // True while either strip is being built, even the one on the tab not shown, so a script
        // can wait for false before it relies on the entries.
        return nlohmann::json(page && (page->StripBuilding(true) || page->StripBuilding(false)));
    });
    // Set: scrolls the strip on show, so a script can reach an entry out of view.
    fields.Add(
        "heroPage.stripScroll",
        [] {
            const auto* list = WidgetOf<ui::ScrollList>(ShownStrip());
            return nlohmann::json(list ? list->ScrollPosition() : 0.0f);
        },
        [](const std::string& text) -> std::string {
            // The setter answers with a message for the script, and an empty string means the
            // scroll was done.
            auto* list = WidgetOf<ui::ScrollList>(ShownStrip());
            if (!list) return "no character page in this scene";
            try {
                // stof throws both for text that does not start with a number and for one out of
                // range; either becomes the message below.
                list->SetScrollPosition(std::stof(text));
            } catch (const std::exception&) {
                return "expected a number of reference units";
            }
            return "";
        });
    // The rows opened to show their notes.
    fields.Add("shop.openRows", [] {
        nlohmann::json open = nlohmann::json::array();
        GameObject* shop = M::containShopItem.Get();
        for (const char* list : {"ListItems", "ListUpgrades"})
            if (GameObject* rows = M::GetChildObject(shop, list))
                for (std::size_t i = 0; i < rows->ChildCount(); ++i)
                    if (const GameObject* row = rows->Child(i))
                        if (const auto* down = row->GetBehaviourInChildren<ButtonDownItem>(); down && down->statusOpen)
                            open.push_back(row->Name());
        return open;
    });
    fields.Add("shop.costItems", [] {
        nlohmann::json prices = nlohmann::json::object();
        for (const SingleRow& row : kSingleRows) {
            const std::string code = std::to_string(row.code);
            const GameObject* button = M::GetChildObject(M::containShopItem.Get(), "ButtonBuyItem" + code);
            // Reads the amount from the button that charges it, not from the label, so it also
            // works while the shop is hidden. Items without a button are left out of the object.
            if (const auto* buy = button ? button->GetBehaviour<ButtonBuyItem>() : nullptr) prices[code] = buy->costItem;
        }
        return prices;
    });
}

}  // namespace lw
