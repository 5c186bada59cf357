// The device's language on Linux and the automatic language choice: the
// locale from the environment, its language name, the two-letter code of the
// language-to-country table and the table index it selects.
#pragma once

#include <string>
#include <string_view>

namespace lw {

// The three variables in the order the C library consults them for messages.
struct LocaleEnvironment {
    std::string lcAll;
    std::string lcMessages;
    std::string lang;
};

LocaleEnvironment ReadLocaleEnvironment();

// The first non-empty of LC_ALL, LC_MESSAGES and LANG; "" when that one is
// the C or POSIX locale (also "C.UTF-8"), which names no language.
std::string SystemLocale(const LocaleEnvironment& env);

// "pt_BR.UTF-8" -> "Portuguese", "zh_TW" -> "Chinese (traditional)", "ca_ES"
// -> "Catalan"; "Unknown" for "" and for languages outside the table.
std::string DeviceLanguageName(std::string_view locale);

// The language-to-country table: "Russian" -> "RU", "Catalan" -> "ES",
// "English" -> "US", anything else -> "Null".
std::string ToCountryCode(std::string_view language);

struct DeviceLanguageChoice {
    std::string code;  // as the table gives it, "Null" when unknown
    int index = -1;    // in AllLanguages; -1 when no supported language matches
};
DeviceLanguageChoice ChooseDeviceLanguage(const LocaleEnvironment& env);

// Hands the language table and the device's code to the progress store's
// language rule; call before Modules::LoadDataSave.
void ConnectLanguagesToStore(const LocaleEnvironment& env);

}  // namespace lw
