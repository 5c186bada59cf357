// Server-rendered leaderboard: plain HTML and a small stylesheet, no script.
// Every name is escaped and isolated in <bdi>, so neither markup nor bidi
// controls inside a name can reach the page around it.
#include "server/score/leaderboard_page.h"

#include <algorithm>
#include <array>
#include <charconv>

#include <nlohmann/json.hpp>

#include "protocol/score_fields.h"

namespace lw::score {
namespace {

// The game stores "CN" for every install, so that list is everyone's.
constexpr std::string_view kDefaultCountry = "CN";

// The codes the game's country table can post, for the picker.
constexpr std::array<std::string_view, 38> kGameCountries{
    "BE", "BJ", "BY", "CN", "DE", "DK", "EE", "ES", "FI", "FR", "FU", "HK", "HU", "ID", "IL", "IS", "IT", "JP", "JR",
    "KR", "LT", "LV", "NO", "PL", "PT", "RO", "RU", "SA", "SE", "SI", "SK", "SP", "TH", "TR", "UA", "US", "VN", "ZA"};

// The class names here are the ones Found and Section write, so a renamed class has to change in
// both places. The "tr.me" rule has the same specificity as the even-row rule, so it must stay
// after it, or a highlighted row at an even position would keep the grey stripe. Stripe and
// highlight colours carry an alpha digit, which lets them work on both light and dark backgrounds.
constexpr std::string_view kStyle =
    ":root{color-scheme:light dark;font-family:system-ui,'Noto Sans',sans-serif;line-height:1.4}"
    "body{margin:0 auto;max-width:64rem;padding:1rem}"
    "h1{font-size:1.5rem;margin:0 0 .75rem}"
    "form{display:flex;flex-wrap:wrap;gap:.5rem 1rem;align-items:end;margin:0 0 1rem}"
    "label{display:flex;flex-direction:column;gap:.2rem;font-size:.85rem}"
    "select,input,button{font:inherit;padding:.35rem .5rem}"
    "main{display:grid;grid-template-columns:repeat(auto-fit,minmax(17rem,1fr));gap:1rem}"
    "section{border:1px solid #8886;border-radius:.5rem;padding:.5rem}"
    "h2{font-size:1.1rem;margin:.25rem .25rem .5rem}"
    "table{width:100%;border-collapse:collapse}"
    "th,td{padding:.3rem .4rem;text-align:start}"
    ".n{text-align:end;font-variant-numeric:tabular-nums;white-space:nowrap}"
    "td.name{overflow-wrap:anywhere}"
    "tbody tr:nth-child(even){background:#8882}"
    "tbody tr.me{background:#fc08;font-weight:bold}"
    ".found{margin:0 0 1rem}";

// Texts of different length compare unequal, because std::equal gets both end iterators. Only A to
// Z are folded and other bytes must match exactly, so "ANN" equals "ann" but an accented capital
// differs from its small letter.
bool AsciiEqualNoCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// Accepts a search only when CleanName gives it back unchanged. A text that cleaning would alter
// is refused, not searched for in its altered form.
bool IsCleanSearch(std::string_view text) {
    const auto cleaned = protocol::CleanName(text);
    return cleaned && *cleaned == text;
}

// Returns the first match, which is the best-ranked one because rows are stored in rank order. The
// pointer refers into the caller's vector, and Section compares it with row addresses, so the
// vector must not change while the pointer is in use.
const LeaderboardRow* FindRow(const std::vector<LeaderboardRow>& rows, std::string_view search) {
    // ParseRankedAnswer accepts a line with an empty name, and such a row would match an empty
    // search and be highlighted on a page where nothing was searched.
    if (search.empty()) return nullptr;
    for (const LeaderboardRow& row : rows) {
        if (AsciiEqualNoCase(row.name, search)) return &row;
    }
    return nullptr;
}

void Option(std::string& out, std::string_view value, std::string_view label, bool selected) {
    out += "<option value=\"";
    out += EscapeHtml(value);
    // Both endings close the quote that the value attribute left open.
    out += selected ? "\" selected>" : "\">";
    out += EscapeHtml(label);
    out += "</option>";
}

// Writes a GET form, so the choices end up in the page's URL and come back through
// ReadLeaderboardQuery. The field names "lang", "country" and "name" must stay the same as the
// keys read there.
void Pickers(std::string& out, const LeaderboardLists& lists, const LeaderboardQuery& query) {
    const PageText& t = *query.text;
    out += "<form method=\"get\" action=\"leaderboard\"><label>";
    out += EscapeHtml(t.language);
    out += "<select name=\"lang\">";
    for (const PageText& other : AllPageTexts()) {
        out += "<option lang=\"";
        out += other.htmlLang;
        out += "\" value=\"";
        out += other.code;
        // Comparing addresses works because ChoosePageText returns an entry of the same table that
        // AllPageTexts spans; a copied PageText would leave no language selected.
        out += &other == &t ? "\" selected>" : "\">";
        out += EscapeHtml(other.languageName);
        out += "</option>";
    }
    out += "</select></label><label>";
    out += EscapeHtml(t.country);
    out += "<select name=\"country\">";
    const bool listed = std::find(kGameCountries.begin(), kGameCountries.end(), lists.country) != kGameCountries.end();
    // A country may pass the validity check without being in kGameCountries. It then gets an extra
    // option at the top; otherwise the browser would preselect the first code, "BE", and the next
    // submit would switch country.
    if (!listed) Option(out, lists.country, lists.country, true);
    for (std::string_view code : kGameCountries) Option(out, code, code, code == lists.country);
    out += "</select></label><label>";
    out += EscapeHtml(t.findName);
    // The length limit acts in the browser only. A search typed straight into the URL is held back
    // by IsCleanSearch alone.
    out += "<input name=\"name\" maxlength=\"32\" dir=\"auto\" value=\"";
    out += EscapeHtml(query.search);
    out += "\"></label><button type=\"submit\">";
    out += EscapeHtml(t.show);
    out += "</button></form>";
}

// Owns nothing: the texts and the rows must outlive the view. The id serves both as the section's
// anchor and as the ending of the "me-" anchor on the matched row.
struct ListView {
    std::string_view id;
    std::string_view title;
    std::string_view valueHeading;
    const std::vector<LeaderboardRow>* rows;
};

// Links to the row that Section marks. Both call FindRow with the same rows and search, so a link
// written here has its target further down: rank 7 in the world list shows as #7 and leads to
// #me-world.
void Found(std::string& out, const std::array<ListView, 3>& views, const LeaderboardQuery& query) {
    if (query.search.empty()) return;
    out += "<p class=\"found\">";
    for (const ListView& view : views) {
        // The separator goes before each view but the first, found by address, so the loop has to
        // iterate by reference.
        if (&view != &views.front()) out += " · ";
        out += EscapeHtml(view.title);
        out += ": ";
        if (const LeaderboardRow* row = FindRow(*view.rows, query.search)) {
            out += "<a href=\"#me-";
            out += view.id;
            out += "\">#" + std::to_string(row->rank) + "</a>";
        } else {
            out += EscapeHtml(query.text->notFound);
        }
    }
    out += "</p>";
}

void Section(std::string& out, const ListView& view, const LeaderboardQuery& query) {
    const PageText& t = *query.text;
    out += "<section id=\"";
    out += view.id;
    out += "\"><h2>";
    out += EscapeHtml(view.title);
    out += "</h2>";
    // An empty list gets a message instead of a table, and this branch closes the section itself
    // before returning.
    if (view.rows->empty()) {
        out += "<p class=\"empty\">" + EscapeHtml(t.empty) + "</p></section>";
        return;
    }
    out += "<table><thead><tr><th class=\"n\">" + EscapeHtml(t.rank) + "</th><th>" + EscapeHtml(t.name) +
           "</th><th class=\"n\">" + EscapeHtml(view.valueHeading) + "</th></tr></thead><tbody>";
    const LeaderboardRow* mine = FindRow(*view.rows, query.search);
    for (const LeaderboardRow& row : *view.rows) {
        // Only the row FindRow returned gets the id. If names that differ only in case share a
        // list, comparing addresses keeps the id unique where comparing names would repeat it.
        out += &row == mine ? "<tr class=\"me\" id=\"me-" + std::string(view.id) + "\">" : std::string("<tr>");
        out += "<td class=\"n\">" + std::to_string(row.rank) + "</td><td class=\"name\"><bdi>" + EscapeHtml(row.name) +
               "</bdi></td><td class=\"n\">" + std::to_string(row.value) + "</td></tr>";
    }
    out += "</tbody></table></section>";
}

nlohmann::ordered_json RowsJson(const std::vector<LeaderboardRow>& rows, const char* valueKey) {
    // Starting from an explicit array makes an empty list come out as [] and not as null.
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const LeaderboardRow& row : rows) {
        out.push_back({{"rank", row.rank}, {"name", row.name}, {"avatar", row.avatar}, {valueKey, row.value}});
    }
    return out;
}

}  // namespace

// Numbers the rows by their position in the answer: "Ann;3;900" followed by "Bob;1;850" gives
// ranks 1 and 2. Equal values still get different ranks.
std::vector<LeaderboardRow> ParseRankedAnswer(std::string_view answer) {
    std::vector<LeaderboardRow> rows;
    if (answer == protocol::kNoList) return rows;
    while (!answer.empty()) {
        // The last line may lack a newline; find then returns npos, and the minimum turns that
        // into the end of the text.
        const std::size_t end = std::min(answer.find('\n'), answer.size());
        const std::string_view line = answer.substr(0, end);
        // Steps over the newline too, but not past the end: for a final "a;b;1" end is 5, and
        // removing 6 characters from 5 would be undefined.
        answer.remove_prefix(std::min(end + 1, answer.size()));
        // Names and avatars never hold ";" (the post checks drop it).
        const std::size_t first = line.find(';');
        const std::size_t last = line.rfind(';');
        // A line needs two separators. One with fewer is skipped without using up a rank, since
        // ranks count the rows already stored.
        if (first == std::string_view::npos || first == last) continue;
        LeaderboardRow row;
        row.rank = static_cast<int>(rows.size()) + 1;
        row.name = line.substr(0, first);
        row.avatar = line.substr(first + 1, last - first - 1);
        const std::string_view value = line.substr(last + 1);
        // When no number can be read, the value keeps its initial 0 and the row still appears.
        std::from_chars(value.data(), value.data() + value.size(), row.value);
        rows.push_back(std::move(row));
    }
    return rows;
}

// The result's country and search are copies, so they do not depend on the form's lifetime. Its
// text pointer is set here, and rendering dereferences it without a check.
LeaderboardQuery ReadLeaderboardQuery(const Form& arguments, std::string_view acceptLanguage) {
    auto argument = [&](std::string_view key) -> std::string_view {
        const auto it = arguments.find(key);
        return it == arguments.end() ? std::string_view() : std::string_view(it->second);
    };
    LeaderboardQuery query;
    query.text = &ChoosePageText(argument("lang"), acceptLanguage);
    const std::string_view country = argument("country");
    // kNoValue is refused separately from the validity check, so a request carrying it gets the
    // default country's list.
    query.country = protocol::IsValidCountry(country) && country != protocol::kNoValue ? country : kDefaultCountry;
    const std::string_view search = argument("name");
    if (IsCleanSearch(search)) query.search = search;
    return query;
}

// Keeps the country beside the rows because the renderers need it for the title, the picker and
// the JSON. Each list is requested with the same limit, so "not in this list" on the page says
// only that the name is missing from the rows fetched.
LeaderboardLists ReadLeaderboardLists(RankedCache& cache, std::string_view country) {
    LeaderboardLists lists;
    lists.country = country;
    lists.world = ParseRankedAnswer(cache.Answer(ListKind::World, "", protocol::kListLimit));
    lists.countryRows = ParseRankedAnswer(cache.Answer(ListKind::Country, country, protocol::kListLimit));
    lists.multiplayer = ParseRankedAnswer(cache.Answer(ListKind::Multiplayer, "", protocol::kListLimit));
    return lists;
}

std::string RenderLeaderboardHtml(const LeaderboardLists& lists, const LeaderboardQuery& query) {
    const PageText& t = *query.text;
    // Kept in a named string because the ListView below stores only a view of it; a temporary
    // would be gone before Section reads the title.
    const std::string countryTitle = std::string(t.country) + " " + lists.country;
    const std::array<ListView, 3> views{{{"world", t.world, t.score, &lists.world},
                                         {"country", countryTitle, t.score, &lists.countryRows},
                                         {"multiplayer", t.multiplayer, t.wins, &lists.multiplayer}}};
    std::string out = "<!doctype html><html lang=\"";
    out += t.htmlLang;
    out += t.rightToLeft ? "\" dir=\"rtl\">" : "\" dir=\"ltr\">";
    out += "<head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           "<title>";
    out += EscapeHtml(t.title);
    out += "</title><style>";
    // Inserted unescaped: browsers do not decode entities inside a style element, so escaping
    // would break the quoted font name.
    out += kStyle;
    out += "</style></head><body><h1>";
    out += EscapeHtml(t.title);
    out += "</h1>";
    Pickers(out, lists, query);
    Found(out, views, query);
    out += "<main>";
    for (const ListView& view : views) Section(out, view, query);
    out += "</main></body></html>\n";
    return out;
}

std::string RenderLeaderboardJson(const LeaderboardLists& lists) {
    nlohmann::ordered_json out;
    out["world"] = RowsJson(lists.world, "score");
    out["country"] = {{"code", lists.country}, {"rows", RowsJson(lists.countryRows, "score")}};
    out["multiplayer"] = RowsJson(lists.multiplayer, "wins");
    // The default error handler throws on invalid UTF-8. With "replace", a bad byte in a stored
    // name becomes U+FFFD and the rest of the document is still delivered. The indent of -1 puts
    // it on one line.
    return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// Works in a single pass over the input, so the ampersand of an entity just written is not escaped
// again. Bytes of multi-byte UTF-8 characters differ from these ASCII ones and pass through
// unchanged.
std::string EscapeHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace lw::score
