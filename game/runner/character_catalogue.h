// The catalogue of characters and hoverboards (content/catalogue.json): the
// codes on sale in strip order, with what each template says of itself. A
// stored or chosen code is only compared with these codes and never turned
// into a file path itself, so a tampered store can neither stop the start
// nor reach another file.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/prefab.h"

namespace lw {

inline constexpr std::string_view kFirstCharacter = "001";

struct CatalogueCode {
    std::string code;
    std::string voice;  // characters: the sound played when it is shown
};

struct CatalogueCodes {
    std::vector<CatalogueCode> characters;
    std::vector<CatalogueCode> hoverboards;
};

// One item with its template's catalogue fields (HeroController's idHero,
// costHero, noteHero and iconSale, or SkisController's).
struct CatalogueItem {
    std::string code;
    float cost = 0.0f;
    int note = 0;
    std::string iconSale;  // a sprite name; empty: no sale badge
    std::string voice;
    std::shared_ptr<const PrefabNode> prefab;
};

struct Catalogue {
    std::vector<CatalogueItem> characters;
    std::vector<CatalogueItem> hoverboards;
};

// Throws ContentError for a code that is not a short digit string, a code
// listed twice, an empty list, or a first character other than "001".
CatalogueCodes ReadCatalogueCodes(const std::filesystem::path& contentDir);
// Every template too; throws ContentError for a missing or malformed one or
// one whose own code differs from its catalogue code.
Catalogue LoadCatalogue(const std::filesystem::path& contentDir);

std::filesystem::path CharacterTemplateFile(const std::filesystem::path& contentDir, std::string_view code);
std::filesystem::path BoardTemplateFile(const std::filesystem::path& contentDir, std::string_view code);

// `code` when the catalogue lists that character, else the first character's code.
std::string CatalogueCharacterCode(const std::filesystem::path& contentDir, std::string_view code);

// The position of `code` in `items`, or -1.
int CatalogueIndex(const std::vector<CatalogueItem>& items, std::string_view code);
// Bounds-checked: none for an index outside the list.
const CatalogueItem* CatalogueAt(const std::vector<CatalogueItem>& items, int index);

}  // namespace lw
