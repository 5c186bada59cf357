// Where the shipped content lives for the language tests, and loading the
// shipped language table once.
#pragma once

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "game/language/all_languages.h"

namespace lw::test {

inline std::filesystem::path SourceDir() {
    const char* dir = std::getenv("LANEWAY_SOURCE_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::current_path();
}

inline std::filesystem::path LanguageDir() { return SourceDir() / "content" / "language"; }

inline void LoadShippedLanguages() {
    try {
        AllLanguages::Load(LanguageDir());
    } catch (const ContentError& e) {
        FAIL() << "shipped language files:\n" << e.what();
    }
}

}  // namespace lw::test
