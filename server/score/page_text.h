// The leaderboard page's own words in the game's eleven languages, and the
// choice of one from the visitor's request. The server keeps its own table:
// it never reads the game's code.
#pragma once

#include <span>
#include <string_view>

namespace lw::score {

struct PageText {
    std::string_view code;      // the game's language code, as in content/language
    std::string_view htmlLang;  // BCP 47 tag for the page
    bool rightToLeft = false;
    std::string_view languageName;  // in the language itself, for the picker
    std::string_view title;
    std::string_view world;
    std::string_view country;
    std::string_view multiplayer;
    std::string_view rank;
    std::string_view name;
    std::string_view score;
    std::string_view wins;
    std::string_view language;
    std::string_view findName;
    std::string_view show;
    std::string_view empty;     // a list with no rows yet
    std::string_view notFound;  // the searched name is not in the shown list
};

std::span<const PageText> AllPageTexts();

// The language asked for by `requested` (a game code such as "SA") when it is
// one of ours, else the best of the Accept-Language header, else English.
const PageText& ChoosePageText(std::string_view requested, std::string_view acceptLanguage);

}  // namespace lw::score
