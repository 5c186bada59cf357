// Font lookup and fallback chains: loads faces by family name (standard Debian
// font paths first, then fontconfig) and groups them into fonts whose later
// faces draw what the first one lacks.
#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lw {

using FaceId = int;  // one loaded face of a font file
using FontId = int;  // a fallback chain of faces

// A face that cannot be found; the message names the Debian package to install.
class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Font A serves titles, labels and buttons; font B longer texts.
enum class FontRole { A, B };

struct FontFace;

class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // `style` is "Regular" or "Bold"; loading the same face twice returns the same id.
    FaceId LoadFace(std::string_view family, std::string_view style = "Regular");
    FaceId LoadFaceFile(const std::filesystem::path& file, int faceIndex);

    // `language` is a BCP 47 tag ("ja", "ar", ...) that picks local glyph forms; may be empty.
    FontId AddFont(std::span<const FaceId> chain, std::string_view language = {});
    // Font A (bold) or B (regular) for an interface language code: "EN", "RU",
    // "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN". Unknown codes get
    // the Latin chain. Repeated calls return the same font.
    FontId LanguageFont(std::string_view languageCode, FontRole role);
    // The interface's symbols: Material Icons from Debian's
    // fonts-material-design-icons-iconfont, one glyph per private-use
    // codepoint. Repeated calls return the same font.
    FontId IconFont();
    // Whether the font's first face has a glyph for `c`.
    bool Covers(FontId font, char32_t c) const;

    std::span<const FaceId> Chain(FontId font) const;
    const std::string& Language(FontId font) const;
    const FontFace& Face(FaceId face) const;
    int FaceCount() const { return static_cast<int>(faces_.size()); }

private:
    struct Font {
        std::vector<FaceId> chain;
        std::string language;
        std::string key;  // language code and role, for LanguageFont
    };
    struct Library;

    std::unique_ptr<Library> library_;
    std::vector<std::unique_ptr<FontFace>> faces_;
    std::vector<Font> fonts_;
};

}  // namespace lw
