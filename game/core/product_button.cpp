// Texts come from the current language: the package title by its index into
// shopPackage, the description from the purchase phrases around the count.
#include "game/core/product_button.h"

#include "engine/content/json_reader.h"
#include "engine/core/world.h"
#include "engine/scene_ui/scene_ui.h"
#include "game/core/main_page_texts.h"
#include "game/core/purchaser.h"
#include "game/core/scene_ports.h"

namespace lw {
namespace {

// Reads the reward packages from a JSON file and shows one of them on a button. OnEnable picks the
// package whose name equals Name and UpdateData fills in its texts, pictures and product id.
// OnClick then hands that id to the purchaser, so a press does nothing until a package has been
// applied.
ui::Text* TextOf(const ObjectRef& ref, bool second) {
    auto* text = WidgetOf<ui::Text>(ref);
    if (text) text->style.fontId = LanguageFontId(second);
    return text;
}

void Set(const ObjectRef& ref, bool second, const std::string& content) {
    if (auto* text = TextOf(ref, second)) text->content = content;
}

// Without a lookup for localised items, the list's key itself serves as the title.
std::string PackageTitle(int index) {
    const ScenePorts* ports = CurrentPorts();
    return ports && ports->localisedItem ? ports->localisedItem("shopPackage", index) : "shopPackage";
}

}  // namespace

std::vector<RewardPackage> LoadRewardPackages(const std::filesystem::path& file) {
    const JsonDocument document = JsonDocument::Load(file);
    JsonReader root(document);
    root.ExpectObject();
    JsonReader list = root.Require("packages");
    list.ExpectArray();
    std::vector<RewardPackage> out;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        JsonReader item = list.Item(i);
        item.ExpectObject();
        RewardPackage p;
        p.name = item.Text("name");
        p.productId = item.Text("productId");
        // The bounds follow the use: the title is an index into shopPackage, kind 0 means coins
        // and 1 keys, and a package holds at least one item.
        p.titleIndex = item.Integer("title", 0, 2);
        p.kind = item.Integer("kind", 0, 1);
        p.count = item.Integer("count", 1, 1000000);
        // Picture and sale badge are optional; an empty string means there is none, and UpdateData
        // tests for that.
        p.picture = item.Text("picture", "");
        p.saleBadge = item.Text("sale", "");
        item.RejectUnknown();
        out.push_back(std::move(p));
    }
    root.RejectUnknown();
    return out;
}

void ProductButton::Awake() {
    if (auto* button = WidgetOf<ui::Button>(&Object())) button->onClick = [this] { OnClick(); };
}

void ProductButton::OnEnable() {
    // The fonts are set even when no package matches, so texts that come from the layout also
    // follow the language each time the button is enabled.
    TextOf(title, false);
    TextOf(textButton, false);
    TextOf(description, true);
    if (Name.empty()) return;
    for (const RewardPackage& entry : packages)
        if (entry.name == Name) {
            // The first match wins, so a later package with the same name is never shown.
            UpdateData(entry);
            return;
        }
}

void ProductButton::UpdateData(const RewardPackage& entry) {
    const bool coins = entry.kind == 0;
    const std::string count = std::to_string(entry.count);
    Set(textButton, false, Localised("shopButtonBuy"));
    Set(title, false, PackageTitle(entry.titleIndex));
    Set(description, true,
        Localised("shopStartPurchase") + " " + count + " " + Localised(coins ? "shopEndCoinPurchase" : "shopEndKeysPurchase"));
    // The plural starts at two: a count of 1 gives "1 Coin", 500 gives "500 Coins".
    Set(modification, false, count + " " + (coins ? "Coin" : "Key") + (entry.count >= 2 ? "s" : ""));
    Set(price, false, "免费获取");
    // A package without a picture leaves the image as it was.
    if (auto* picture = WidgetOf<ui::Image>(image); picture && !entry.picture.empty()) picture->sprite = entry.picture;
    if (auto* sale = WidgetOf<ui::Image>(iconSale)) {
        sale->sprite = entry.saleBadge;
        // An empty badge is made transparent, so the image does not show as a blank box.
        sale->color = entry.saleBadge.empty() ? Color(1.0f, 1.0f, 1.0f, 0.0f) : Color(1.0f);
    }
    productID = entry.productId;
}

void ProductButton::OnClick() {
    if (productID.empty()) return;
    if (Purchaser* purchaser = FindPurchaser(GetWorld())) purchaser->GameVideo(productID);
}

}  // namespace lw
