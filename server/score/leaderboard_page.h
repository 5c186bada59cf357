// The leaderboard as a web page and as JSON: the world, country and
// multiplayer lists read through the ranked cache, so a page view costs the
// service what the game's list reads cost.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "server/score/form.h"
#include "server/score/page_text.h"
#include "server/score/ranked_cache.h"

namespace lw::score {

struct LeaderboardRow {
    int rank = 0;
    std::string name;
    std::string avatar;
    std::int64_t value = 0;  // best score, or wins in the multiplayer list
};

// The rows of a ranked-cache answer ("null" or "name;avatar;value" lines).
std::vector<LeaderboardRow> ParseRankedAnswer(std::string_view answer);

struct LeaderboardQuery {
    std::string country;
    std::string search;  // a name to find; empty for none
    const PageText* text = nullptr;
};

// The page's GET arguments "lang", "country" and "name"; a value that is not
// valid is left at its default.
LeaderboardQuery ReadLeaderboardQuery(const Form& arguments, std::string_view acceptLanguage);

struct LeaderboardLists {
    std::string country;
    std::vector<LeaderboardRow> world;
    std::vector<LeaderboardRow> countryRows;
    std::vector<LeaderboardRow> multiplayer;
};

// Throws std::runtime_error when the storage fails.
LeaderboardLists ReadLeaderboardLists(RankedCache& cache, std::string_view country);

std::string RenderLeaderboardHtml(const LeaderboardLists& lists, const LeaderboardQuery& query);
std::string RenderLeaderboardJson(const LeaderboardLists& lists);

// Text for HTML content and quoted attribute values.
std::string EscapeHtml(std::string_view text);

}  // namespace lw::score
