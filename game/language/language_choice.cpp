// Locale parsing and the language-to-country table. The table's codes are
// kept as they are, also where they differ from ISO, because the score
// service receives them unchanged.
#include "game/language/language_choice.h"

#include <algorithm>
#include <span>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "game/core/modules.h"
#include "game/language/all_languages.h"

namespace lw {
namespace {

using Pair = std::pair<std::string_view, std::string_view>;

// ISO 639 codes (old ones too: "iw", "in", "sh") to the table's names.
constexpr Pair kLanguageNames[] = {
    {"af", "Afrikaans"}, {"ar", "Arabic"},      {"eu", "Basque"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"},   {"cs", "Czech"},       {"da", "Danish"},     {"nl", "Dutch"},      {"en", "English"},
    {"et", "Estonian"},  {"fo", "Faroese"},     {"fi", "Finnish"},    {"fr", "French"},     {"de", "German"},
    {"el", "Greek"},     {"he", "Hebrew"},      {"iw", "Hebrew"},     {"hu", "Hungarian"},  {"is", "Icelandic"},
    {"id", "Indonesian"}, {"in", "Indonesian"}, {"it", "Italian"},    {"ja", "Japanese"},   {"ko", "Korean"},
    {"lv", "Latvian"},   {"lt", "Lithuanian"},  {"nb", "Norwegian"},  {"nn", "Norwegian"},  {"no", "Norwegian"},
    {"pl", "Polish"},    {"pt", "Portuguese"},  {"ro", "Romanian"},   {"ru", "Russian"},    {"sr", "Serbo-Croatian"},
    {"hr", "Serbo-Croatian"}, {"bs", "Serbo-Croatian"}, {"sh", "Serbo-Croatian"}, {"sk", "Slovak"},
    {"sl", "Slovenian"}, {"es", "Spanish"},     {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},
    {"uk", "Ukrainian"}, {"vi", "Vietnamese"},
};

// Every name in kLanguageNames has an entry here spelled the same way, since Lookup compares
// exactly; a name added there without one here would end as "Null". The three Chinese names come
// from DeviceLanguageName itself. Codes may repeat: "Basque" and "English" both give "US", so both
// select the same table index.
constexpr Pair kCountryCodes[] = {
    {"Afrikaans", "ZA"},  {"Arabic", "SA"},     {"Basque", "US"},     {"Belarusian", "BY"}, {"Bulgarian", "BJ"},
    {"Catalan", "ES"},    {"Chinese", "CN"},    {"Czech", "HK"},      {"Danish", "DK"},     {"Dutch", "BE"},
    {"English", "US"},    {"Estonian", "EE"},   {"Faroese", "FU"},    {"Finnish", "FI"},    {"French", "FR"},
    {"German", "DE"},     {"Greek", "JR"},      {"Hebrew", "IL"},     {"Hungarian", "HU"},  {"Icelandic", "IS"},
    {"Indonesian", "ID"}, {"Italian", "IT"},    {"Japanese", "JP"},   {"Korean", "KR"},     {"Latvian", "LV"},
    {"Lithuanian", "LT"}, {"Norwegian", "NO"},  {"Polish", "PL"},     {"Portuguese", "PT"}, {"Romanian", "RO"},
    {"Russian", "RU"},    {"Serbo-Croatian", "SP"}, {"Slovak", "SK"}, {"Slovenian", "SI"},  {"Spanish", "ES"},
    {"Swedish", "SE"},    {"Thai", "TH"},       {"Turkish", "TR"},    {"Ukrainian", "UA"},  {"Vietnamese", "VN"},
    {"Chinese (simplified)", "CN"}, {"Chinese (traditional)", "CN"}, {"Unknown", "Null"},
};

// Linear search where the first exact, case-sensitive match wins. The result is a view into the
// table or the fallback, so both must outlive it; the callers pass constants and copy the result
// into a string at once.
std::string_view Lookup(std::span<const Pair> table, std::string_view key, std::string_view fallback) {
    for (const auto& [from, to] : table)
        if (from == key) return to;
    return fallback;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable becomes "", which SystemLocale skips just like one set to nothing.
    // Building a std::string from the null pointer would be undefined.
    return value ? value : "";
}

}  // namespace

LocaleEnvironment ReadLocaleEnvironment() { return {Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")}; }

std::string SystemLocale(const LocaleEnvironment& env) {
    // The first non-empty variable decides alone, even when it names no language: LC_ALL=C with
    // LANG=ru_RU.UTF-8 gives "", not the Russian locale.
    for (const std::string* value : {&env.lcAll, &env.lcMessages, &env.lang}) {
        if (value->empty()) continue;
        // Codeset and modifier are cut for the comparison only; the full value is returned, and
        // DeviceLanguageName strips it again.
        const std::string base = value->substr(0, value->find_first_of(".@"));
        return base == "C" || base == "POSIX" ? std::string() : *value;
    }
    return {};
}

std::string DeviceLanguageName(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    const std::string_view head = locale.substr(0, locale.find_first_of(".@"));
    // Both separators count, so "pt-BR" reads like "pt_BR". Without one the position is npos and
    // the substr below takes the whole head.
    const std::size_t underscore = head.find_first_of("_-");
    const std::string language = Lower(head.substr(0, underscore));
    if (language == "zh") {
        // The npos test is needed: npos + 1 wraps to 0, and a bare "zh" would then be taken as its
        // own territory.
        const std::string territory =
            underscore == std::string_view::npos ? std::string() : Lower(head.substr(underscore + 1));
        if (territory == "tw" || territory == "hk" || territory == "mo") return "Chinese (traditional)";
        if (territory == "cn" || territory == "sg") return "Chinese (simplified)";
        // A bare "zh" or another territory ends here. All three Chinese names lead to "CN" in
        // kCountryCodes, so the distinction shows in the name but not in the code.
        return "Chinese";
    }
    return std::string(Lookup(kLanguageNames, language, "Unknown"));
}

std::string ToCountryCode(std::string_view language) { return std::string(Lookup(kCountryCodes, language, "Null")); }

DeviceLanguageChoice ChooseDeviceLanguage(const LocaleEnvironment& env) {
    DeviceLanguageChoice choice;
    // LANG=pt_BR.UTF-8 with the other two unset passes through as "pt_BR.UTF-8", then
    // "Portuguese", then "PT". An empty locale becomes "Unknown" and then "Null".
    choice.code = ToCountryCode(DeviceLanguageName(SystemLocale(env)));
    const int index = AllLanguages::IndexOfCode(choice.code);
    // The sign is tested before the cast, which would turn -1 into a huge subscript. A language
    // that is known but not supported keeps its code while the index stays -1, so callers must
    // check the index separately.
    if (index >= 0 && AllLanguages::listSupport[static_cast<std::size_t>(index)]) choice.index = index;
    return choice;
}

void ConnectLanguagesToStore(const LocaleEnvironment& env) {
    StoreLanguages languages;
    languages.shortCodes = AllLanguages::listLangShort;
    languages.supported = AllLanguages::listSupport;
    languages.deviceLanguageCode = ChooseDeviceLanguage(env).code;
    // One text per language in table order, so noNameTexts[i] belongs to shortCodes[i] and
    // supported[i].
    for (int i = 0; i < int(languages.shortCodes.size()); ++i)
        languages.noNameTexts.push_back(AllLanguages::Get("topNoName", i));
    Modules::languages = std::move(languages);
}

}  // namespace lw
