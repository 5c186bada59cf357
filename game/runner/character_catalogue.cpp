// Reading the catalogue: the list file first, then each template's own
// fields, taken from its parameters without building it.
#include "game/runner/character_catalogue.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/base/log.h"
#include "engine/content/json_reader.h"
#include "game/runner/hero_template.h"

namespace lw {
namespace {

namespace fs = std::filesystem;

// The code becomes part of a template's file name, so only one to eight digits pass: "001" does,
// while "", "1a" and "123456789" do not.
bool IsCode(std::string_view text) {
    return !text.empty() && text.size() <= 8 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<CatalogueCode> ReadList(JsonReader& root, std::string_view key, bool voices) {
    JsonReader list = root.Require(key);
    list.ExpectArray();
    // This check also ensures that codes.front() below has an item to look at.
    if (list.Size() == 0) list.Fail("the list is empty");
    std::vector<CatalogueCode> codes;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        JsonReader entry = list.Item(i);
        entry.ExpectObject();
        CatalogueCode item;
        item.code = entry.Text("code");
        if (!IsCode(item.code)) entry.FailAt("code", "expected a short digit string such as \"001\"");
        // Codes must be unique because CatalogueIndex stops at the first match and would never
        // reach a second one.
        if (!seen.insert(item.code).second) entry.FailAt("code", "listed twice");
        // Voices are read for characters only; in the hoverboard list the key stays unread, so
        // RejectUnknown refuses it.
        if (voices) item.voice = entry.Text("voice", "");
        entry.RejectUnknown();
        codes.push_back(std::move(item));
    }
    // Holds for both lists. CatalogueCharacterCode falls back on this code, so it has to be there.
    if (codes.front().code != kFirstCharacter) list.Item(0).FailAt("code", "the first item must be \"001\", owned from the start");
    return codes;
}

// The parameters of the root's behaviour `type`, with their place in the file.
JsonReader RootBehaviour(const JsonDocument& document, std::string_view type) {
    const nlohmann::json& root = document.Root();
    // A root that is not an object gives end() too, so it ends in the same failure as a missing
    // list. The first behaviour of the type wins.
    const auto behaviours = root.is_object() ? root.find("behaviours") : root.end();
    if (behaviours != root.end() && behaviours->is_array())
        for (std::size_t i = 0; i < behaviours->size(); ++i)
            if ((*behaviours)[i].is_object() && (*behaviours)[i].value("type", "") == type)
                return JsonReader(document, (*behaviours)[i], "/behaviours/" + std::to_string(i));
    document.Fail("/behaviours", "the root has no " + std::string(type));
}

float Price(const JsonReader& params, const nlohmann::json* value, std::string_view key) {
    if (!value) return 10000.0f;  // the controllers' own default
    // Both bounds are allowed. The test runs on the double, before the value is narrowed.
    if (!value->is_number() || !std::isfinite(value->get<double>()) || value->get<double>() < 0.0 ||
        value->get<double>() > 1e9)
        params.FailAt(key, "expected a price from 0 to 1000000000 coins");
    // A float holds whole numbers exactly up to 16777216; above that a price may be rounded, as
    // 16777217 is to 16777216.
    return value->get<float>();
}

CatalogueItem ReadItem(const fs::path& file, const CatalogueCode& listed, std::string_view type, std::string_view id,
                       std::string_view cost, std::string_view note) {
    // One load serves both the fields read here and ParsePrefab at the end, which takes the shared
    // document.
    auto document = std::make_shared<const JsonDocument>(JsonDocument::Load(file));
    const JsonReader params = RootBehaviour(*document, type);
    const nlohmann::json& p = params.Json();
    CatalogueItem item;
    item.code = listed.code;
    item.voice = listed.voice;
    // Catches a template copied under a new file name with its old code left in. A missing code
    // reads as empty and fails as well, since no listed code is empty.
    if (p.value(std::string(id), std::string()) != listed.code)
        params.FailAt(id, "the template's code differs from its catalogue code " + listed.code);
    const nlohmann::json* price = nullptr;
    // A price directly in the parameters wins over one under "tuning". With neither, the pointer
    // stays null and Price gives its default.
    if (p.contains(cost)) price = &p[std::string(cost)];
    else if (p.contains("tuning") && p["tuning"].is_object() && p["tuning"].contains(cost)) price = &p["tuning"][std::string(cost)];
    item.cost = Price(params, price, cost);
    // A missing note counts as 0. A number written as 2.0 is refused, because the JSON library
    // stores it as a float.
    const auto noteValue = p.value(std::string(note), nlohmann::json(0));
    if (!noteValue.is_number_integer()) params.FailAt(note, "expected a whole number");
    item.note = noteValue.get<int>();
    item.iconSale = p.value("iconSale", std::string());
    item.prefab = std::make_shared<const PrefabNode>(ParsePrefab(document));
    return item;
}

}  // namespace

CatalogueCodes ReadCatalogueCodes(const fs::path& contentDir) {
    const JsonDocument document = JsonDocument::Load(contentDir / "catalogue.json");
    JsonReader root(document);
    root.ExpectObject();
    // Taken and dropped, so that RejectUnknown below accepts a comment in the file.
    root.Take("comment");
    CatalogueCodes codes;
    codes.characters = ReadList(root, "characters", true);
    codes.hoverboards = ReadList(root, "hoverboards", false);
    root.RejectUnknown();
    return codes;
}

Catalogue LoadCatalogue(const fs::path& contentDir) {
    // Done before any item is read, as ReadItem parses each template into a prefab.
    RegisterRunnerPrefabTypes();
    const CatalogueCodes codes = ReadCatalogueCodes(contentDir);
    Catalogue catalogue;
    // Items keep the order of the list file, so the first one is the character owned from the
    // start.
    for (const CatalogueCode& c : codes.characters)
        catalogue.characters.push_back(
            ReadItem(CharacterTemplateFile(contentDir, c.code), c, "HeroController", "idHero", "costHero", "noteHero"));
    for (const CatalogueCode& c : codes.hoverboards)
        catalogue.hoverboards.push_back(
            ReadItem(BoardTemplateFile(contentDir, c.code), c, "SkisController", "idSkis", "costSkis", "noteSkis"));
    return catalogue;
}

fs::path CharacterTemplateFile(const fs::path& contentDir, std::string_view code) {
    return contentDir / "characters" / (std::string(code) + ".json");
}

fs::path BoardTemplateFile(const fs::path& contentDir, std::string_view code) {
    return contentDir / "items" / ("hoverboard_" + std::string(code) + ".json");
}

std::string CatalogueCharacterCode(const fs::path& contentDir, std::string_view code) {
    // Reads the list file alone, no templates. The loop binds to a member of the returned
    // temporary, which keeps the whole of it alive until the loop ends.
    for (const CatalogueCode& listed : ReadCatalogueCodes(contentDir).characters)
        if (listed.code == code) return listed.code;
    LogWarn("character code not in the catalogue; the first character runs");
    return std::string(kFirstCharacter);
}

int CatalogueIndex(const std::vector<CatalogueItem>& items, std::string_view code) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].code == code) return static_cast<int>(i);
    // CatalogueAt turns this -1 into null, so the two can be chained without a check between them.
    return -1;
}

const CatalogueItem* CatalogueAt(const std::vector<CatalogueItem>& items, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return nullptr;
    // Points into `items`, so it holds only as long as that vector is neither changed nor
    // destroyed.
    return &items[static_cast<std::size_t>(index)];
}

}  // namespace lw
