// The page's text table and the Accept-Language choice (RFC 9110 weights).
#include "server/score/page_text.h"

#include <array>
#include <charconv>
#include <string>

namespace lw::score {
namespace {

// Order: code, tag, rtl, language name, title, world, country, multiplayer,
// rank, name, score, wins, language, find name, show, empty, not found.
constexpr std::array<PageText, 11> kTexts{{
    {"EN", "en", false, "English", "Laneway leaderboard", "World", "Country", "Multiplayer", "#", "Name",
     "Score", "Wins", "Language", "Find your name", "Show", "No scores yet", "Not in this list"},
    {"CN", "zh", false, "中文", "Laneway 排行榜", "世界榜", "国家榜", "多人对战", "#", "名字", "得分", "胜场",
     "语言", "查找你的名字", "显示", "还没有成绩", "不在此榜中"},
    {"DE", "de", false, "Deutsch", "Laneway-Bestenliste", "Welt", "Land", "Mehrspieler", "#", "Name",
     "Punkte", "Siege", "Sprache", "Deinen Namen finden", "Anzeigen", "Noch keine Punkte",
     "Nicht in dieser Liste"},
    {"ES", "es", false, "Español", "Clasificación de Laneway", "Mundo", "País", "Multijugador", "#",
     "Nombre", "Puntos", "Victorias", "Idioma", "Busca tu nombre", "Mostrar", "Aún no hay puntuaciones",
     "No está en esta lista"},
    {"FR", "fr", false, "Français", "Classement Laneway", "Monde", "Pays", "Multijoueur", "#", "Nom",
     "Score", "Victoires", "Langue", "Trouver votre nom", "Afficher", "Pas encore de score",
     "Absent de cette liste"},
    {"JP", "ja", false, "日本語", "Laneway ランキング", "世界", "国内", "マルチプレイ", "#", "名前", "スコア",
     "勝利", "言語", "名前を探す", "表示", "まだスコアがありません", "このリストにはいません"},
    {"KR", "ko", false, "한국어", "Laneway 순위표", "세계", "국가", "멀티플레이", "#", "이름", "점수", "승리",
     "언어", "내 이름 찾기", "보기", "아직 점수가 없습니다", "이 목록에 없습니다"},
    {"PT", "pt", false, "Português", "Classificação do Laneway", "Mundo", "País", "Multijogador", "#",
     "Nome", "Pontos", "Vitórias", "Idioma", "Encontre o seu nome", "Mostrar", "Ainda sem pontuações",
     "Não está nesta lista"},
    {"RU", "ru", false, "Русский", "Таблица рекордов Laneway", "Мир", "Страна", "Мультиплеер", "#", "Имя",
     "Очки", "Победы", "Язык", "Найти своё имя", "Показать", "Пока нет результатов", "Нет в этом списке"},
    {"SA", "ar", true, "العربية", "لوحة صدارة Laneway", "العالم", "الدولة", "متعدد اللاعبين", "#", "الاسم",
     "النتيجة", "الانتصارات", "اللغة", "ابحث عن اسمك", "عرض", "لا توجد نتائج بعد", "ليس في هذه القائمة"},
    {"VN", "vi", false, "Tiếng Việt", "Bảng xếp hạng Laneway", "Thế giới", "Quốc gia", "Nhiều người chơi",
     "#", "Tên", "Điểm", "Thắng", "Ngôn ngữ", "Tìm tên của bạn", "Xem", "Chưa có điểm",
     "Không có trong danh sách này"},
}};

// The match is exact, so "de" does not find "DE" and the choice passes to the browser's languages.
// The pointer refers to the static table and stays valid for the whole run, which lets the page
// compare entries by address.
const PageText* ByCode(std::string_view code) {
    for (const PageText& text : kTexts) {
        if (text.code == code) return &text;
    }
    return nullptr;
}

// Only the part before the first dash counts: "de-AT" finds the "de" entry, and "zh-TW" the same
// one as "zh". A tag without a dash is used whole, because substr accepts npos as a length. A
// wildcard "*" matches no entry.
const PageText* ByTag(std::string_view tag) {
    const std::string_view primary = tag.substr(0, tag.find('-'));
    std::string lower;
    // Language tags are case-insensitive while the table holds small letters, so "PT-br" has to
    // become "pt".
    for (char c : primary) lower += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    for (const PageText& text : kTexts) {
        if (text.htmlLang == lower) return &text;
    }
    return nullptr;
}

// Returns a narrower view of the same characters, empty when there was nothing but blanks.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The weight of one "tag;q=0.5" item: 1 without q, 0 when q is malformed.
double WeightOf(std::string_view parameters) {
    const std::size_t q = parameters.find("q=");
    if (q == std::string_view::npos) return 1.0;
    // Takes the rest of the parameters as the value, so anything after the number makes the item
    // malformed.
    const std::string_view value = Trim(parameters.substr(q + 2));
    double weight = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), weight);
    // The number must parse, reach the end of the text and lie in 0 to 1: "0.5" is kept, while
    // "1.5" and "0.5x" give 0. A parsed "nan" fails both comparisons and gives 0 as well.
    return ec == std::errc() && end == value.data() + value.size() && weight >= 0 && weight <= 1 ? weight : 0.0;
}

}  // namespace

// The table's order is also the order of the page's language picker.
std::span<const PageText> AllPageTexts() { return kTexts; }

// Tries the requested code, then the Accept-Language header, then the default, so there is always
// an entry to return. For "fr;q=0.8, de-AT, en;q=0.9", French leads with 0.8, German replaces it
// with 1, and English at 0.9 changes nothing.
const PageText& ChoosePageText(std::string_view requested, std::string_view acceptLanguage) {
    if (const PageText* asked = ByCode(requested)) return *asked;
    const PageText* best = nullptr;
    // Starting at 0 with a strict comparison means a language marked q=0, or with a malformed
    // weight, is not chosen.
    double bestWeight = 0;
    while (!acceptLanguage.empty()) {
        const std::size_t comma = acceptLanguage.find(',');
        const std::string_view item = acceptLanguage.substr(0, comma);
        // The last item needs its own case: npos + 1 wraps to 0, so substr would return the same
        // text again and the loop would not end.
        acceptLanguage = comma == std::string_view::npos ? std::string_view() : acceptLanguage.substr(comma + 1);
        const std::size_t semicolon = item.find(';');
        const std::string_view tag = Trim(item.substr(0, semicolon));
        const double weight = semicolon == std::string_view::npos ? 1.0 : WeightOf(item.substr(semicolon + 1));
        const PageText* text = ByTag(tag);
        // The first of equal weights wins, as the visitor listed them.
        if (text && weight > bestWeight) {
            best = text;
            bestWeight = weight;
        }
    }
    // English is the fallback through its position alone, so it has to stay first in the table.
    return best ? *best : kTexts[0];
}

}  // namespace lw::score
