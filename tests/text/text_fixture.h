// One font library and text system per test suite: loading the CJK
// collections is slow enough that every test doing it would drag.
#pragma once

#include "engine/text/text_layout.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

namespace lw {

class TextFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fonts = std::make_unique<FontLibrary>();
        text = std::make_unique<TextSystem>(*fonts);
    }
    static void TearDownTestSuite() {
        text.reset();
        fonts.reset();
    }

    static TextStyle Style(std::string_view language, int pixelSize = 24, FontRole role = FontRole::B) {
        TextStyle style;
        style.font = fonts->LanguageFont(language, role);
        style.pixelSize = pixelSize;
        return style;
    }
    static TextLayout Lay(std::string_view s, const TextStyle& style) {
        TextLayout layout;
        text->Layout(s, style, layout);
        return layout;
    }

    static inline std::unique_ptr<FontLibrary> fonts;
    static inline std::unique_ptr<TextSystem> text;
};

}  // namespace lw
