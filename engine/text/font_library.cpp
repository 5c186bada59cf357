// Face loading and the per-language fallback chains. Known Noto families are
// taken from their fixed Debian paths so every machine shapes with the same
// files; other families go through fontconfig.
#include "engine/text/font_library.h"

#include "engine/text/font_face.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace lw {
namespace {

// Finds font files, opens them as faces and groups faces into fonts, which are ordered fallback
// chains. A family and style go through DebianPath or FontconfigPath to LoadFaceFile, which opens
// the file with both FreeType and HarfBuzz; LanguageFont and IconFont build on that and register
// their chains with AddFont. Ids are indexes into faces_ and fonts_, to which entries are only
// ever appended, so an id stays good as long as the library. A font that cannot be found or opened
// ends in a FontError.
const std::filesystem::path kCoreDir = "/usr/share/fonts/truetype/noto";
const std::filesystem::path kCjkDir = "/usr/share/fonts/opentype/noto";
const std::filesystem::path kIconFile =
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        // tolower is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes, hence the casts.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// A font file and the face to open in it: a collection holds several, a plain file is opened at 0.
struct Located {
    std::filesystem::path file;
    int index = 0;
};

// The CJK families share one collection file per weight, one face per region.
std::optional<Located> DebianPath(std::string_view family, std::string_view style) {
    constexpr std::string_view cjkPrefix = "Noto Sans CJK ";
    // The position in this list is returned as the face index in the collection, so the order must
    // match the files: KR is face 1. Reordering it would load another region's glyphs without any
    // error.
    constexpr std::array<std::string_view, 5> cjkRegions = {"JP", "KR", "SC", "TC", "HK"};
    if (family.starts_with(cjkPrefix)) {
        auto region = family.substr(cjkPrefix.size());
        for (int i = 0; i < static_cast<int>(cjkRegions.size()); ++i) {
            if (EqualsIgnoreCase(region, cjkRegions[i])) {
                // The style goes into the file name as given: region "KR" in "Bold" becomes
                // NotoSansCJK-Bold.ttc, face 1.
                auto file = kCjkDir / ("NotoSansCJK-" + std::string(style) + ".ttc");
                if (std::filesystem::exists(file)) return Located{file, i};
            }
        }
        return std::nullopt;
    }
    if (!family.starts_with("Noto ")) return std::nullopt;
    std::string stem;
    // File names drop the spaces: "Noto Sans Arabic" in "Bold" becomes NotoSansArabic-Bold.ttf.
    for (char c : family) {
        if (c != ' ') stem += c;
    }
    auto file = kCoreDir / (stem + "-" + std::string(style) + ".ttf");
    if (std::filesystem::exists(file)) return Located{file, 0};
    return std::nullopt;
}

std::optional<Located> FontconfigPath(std::string_view family, std::string_view style) {
    FcPattern* pattern = FcPatternCreate();
    // fontconfig wants null-terminated text, which a string_view does not promise.
    const std::string familyText(family), styleText(style);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(familyText.c_str()));
    FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(styleText.c_str()));
    // Both substitutions have to run before FcFontMatch, which expects a completed pattern.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return std::nullopt;

    // fontconfig always answers with its closest font; only an exact family counts.
    std::optional<Located> found;
    FcChar8* name = nullptr;
    // A font may carry several family names, so each is tried. Only the family is compared: the
    // style of the match may differ from the one asked for.
    for (int n = 0; FcPatternGetString(match, FC_FAMILY, n, &name) == FcResultMatch; ++n) {
        if (!EqualsIgnoreCase(reinterpret_cast<const char*>(name), family)) continue;
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            // The path is copied here because the file string belongs to match, which is destroyed
            // below.
            found = Located{reinterpret_cast<const char*>(file), index};
        }
        break;
    }
    FcPatternDestroy(match);
    return found;
}

std::string MissingFontMessage(std::string_view family, std::string_view style) {
    std::string message = "font \"" + std::string(family) + "\" (" + std::string(style) + ") not found; ";
    // Tested first, since the CJK families also start with "Noto " but come in a different
    // package.
    if (family.find("CJK") != std::string_view::npos) {
        message += "install the Debian package fonts-noto-cjk";
    } else if (family.starts_with("Noto ")) {
        message += "install the Debian package fonts-noto-core";
    } else {
        message += "install a package that provides it";
    }
    return message;
}

// One row per game language: code is what callers ask with, language is stored with the font ("SA"
// gives "ar"), and families become the chain in this order.
struct LanguageChain {
    std::string_view code;
    std::string_view language;
    std::array<std::string_view, 3> families;
};

// Latin, Cyrillic and Vietnamese share Noto Sans; Arabic and CJK put their own
// face first. Every chain ends with the other scripts so mixed lines still draw.
constexpr std::array<LanguageChain, 11> kLanguageChains = {{
    {"EN", "en", {"Noto Sans", "Noto Sans Arabic", "Noto Sans CJK JP"}},
    {"RU", "ru", {"Noto Sans", "Noto Sans Arabic", "Noto Sans CJK JP"}},
    {"FR", "fr", {"Noto Sans", "Noto Sans Arabic", "Noto Sans CJK JP"}},
    {"DE", "de", {"Noto Sans", "Noto Sans Arabic", "Noto Sans CJK JP"}},
    {"ES", "es", {"Noto Sans", "Noto Sans Arabic", "Noto Sans CJK JP"}},
    {"PT", "pt", {"Noto Sans", "Noto Sans Arabic", "Noto Sans CJK JP"}},
    {"SA", "ar", {"Noto Sans Arabic", "Noto Sans", "Noto Sans CJK JP"}},
    {"JP", "ja", {"Noto Sans CJK JP", "Noto Sans", "Noto Sans Arabic"}},
    {"KR", "ko", {"Noto Sans CJK KR", "Noto Sans", "Noto Sans Arabic"}},
    {"CN", "zh-Hans", {"Noto Sans CJK SC", "Noto Sans", "Noto Sans Arabic"}},
    {"VN", "vi", {"Noto Sans", "Noto Sans Arabic", "Noto Sans CJK JP"}},
}};

}  // namespace

// Holds the FreeType instance that the faces are opened from, so it has to outlast them.
struct FontLibrary::Library {
    FT_Library ft = nullptr;
    Library() {
        if (FT_Init_FreeType(&ft) != 0) throw FontError("FreeType could not start");
    }
    ~Library() { FT_Done_FreeType(ft); }
};

FontLibrary::FontLibrary() : library_(std::make_unique<Library>()) {}

FontLibrary::~FontLibrary() {
    // This body runs before library_ is destroyed, so the faces are closed while FreeType is still
    // running.
    for (auto& face : faces_) {
        hb_font_destroy(face->hb);
        FT_Done_Face(face->ft);
    }
}

FaceId FontLibrary::LoadFace(std::string_view family, std::string_view style) {
    auto located = DebianPath(family, style);
    // Also catches a Noto family whose file is not at its fixed path.
    if (!located) located = FontconfigPath(family, style);
    if (!located) throw FontError(MissingFontMessage(family, style));
    return LoadFaceFile(located->file, located->index);
}

FaceId FontLibrary::LoadFaceFile(const std::filesystem::path& file, int faceIndex) {
    for (int i = 0; i < FaceCount(); ++i) {
        // A face is loaded once per file and index. Paths are compared as written, so two
        // spellings of the same file would load twice.
        if (faces_[i]->file == file && faces_[i]->index == faceIndex) return i;
    }
    auto face = std::make_unique<FontFace>();
    face->file = file;
    face->index = faceIndex;
    if (FT_New_Face(library_->ft, file.c_str(), faceIndex, &face->ft) != 0) {
        throw FontError("cannot open font file " + file.string() + " face " + std::to_string(faceIndex));
    }
    // HarfBuzz reads the tables itself, unhinted, so advances do not depend on
    // the rasteriser's settings.
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.c_str());
    if (!blob) {
        // FontFace has no destructor, so the open FreeType face must be closed by hand before
        // throwing.
        FT_Done_Face(face->ft);
        throw FontError("cannot read font file " + file.string());
    }
    hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(faceIndex));
    face->hb = hb_font_create(hbFace);
    // The font keeps its own reference to the face, and the face to the blob, so the local ones
    // can go; hb_font_destroy later releases the rest.
    hb_face_destroy(hbFace);
    hb_blob_destroy(blob);
    // Added only once both handles exist, so the destructor never meets a half-built face.
    faces_.push_back(std::move(face));
    return FaceCount() - 1;
}

FontId FontLibrary::AddFont(std::span<const FaceId> chain, std::string_view language) {
    if (chain.empty()) throw FontError("a font needs at least one face");
    for (FaceId face : chain) {
        // Ids are checked on entry, so a stored chain holds only faces that exist.
        if (face < 0 || face >= FaceCount()) throw FontError("unknown face id " + std::to_string(face));
    }
    // No search for an equal font: the same chain added twice gets two ids. Reuse is left to
    // callers that set a key.
    fonts_.push_back(Font{{chain.begin(), chain.end()}, std::string(language), {}});
    return static_cast<FontId>(fonts_.size()) - 1;
}

FontId FontLibrary::LanguageFont(std::string_view languageCode, FontRole role) {
    // The key keeps the code's case although the table lookup ignores it: "en" and "EN" become two
    // fonts over the same faces.
    std::string key = std::string(languageCode) + (role == FontRole::A ? ":A" : ":B");
    for (int i = 0; i < static_cast<int>(fonts_.size()); ++i) {
        if (fonts_[i].key == key) return i;
    }
    // An unknown code falls back to the first row: "XX" gets the English chain, cached under its
    // own key.
    const LanguageChain* entry = &kLanguageChains[0];
    for (const auto& candidate : kLanguageChains) {
        if (EqualsIgnoreCase(candidate.code, languageCode)) entry = &candidate;
    }
    const std::string_view style = role == FontRole::A ? "Bold" : "Regular";
    std::vector<FaceId> chain;
    // Every family is required; one that is missing throws before AddFont, so no partial font is
    // left and a later call starts over, reusing the faces already loaded.
    for (std::string_view family : entry->families) chain.push_back(LoadFace(family, style));
    FontId font = AddFont(chain, entry->language);
    fonts_[font].key = std::move(key);
    return font;
}

FontId FontLibrary::IconFont() {
    constexpr std::string_view key = "icons";
    for (int i = 0; i < static_cast<int>(fonts_.size()); ++i) {
        if (fonts_[i].key == key) return i;
    }
    // Checked ahead of LoadFaceFile so that the error can name the package to install.
    if (!std::filesystem::exists(kIconFile))
        throw FontError("icon font " + kIconFile.string() +
                        " not found; install the Debian package fonts-material-design-icons-iconfont");
    const FaceId face = LoadFaceFile(kIconFile, 0);
    // The span points at a local, which is fine because AddFont copies the chain.
    const FontId font = AddFont(std::span<const FaceId>(&face, 1));
    fonts_[font].key = key;
    return font;
}

// Asks the first face only: a Japanese character is not covered by the "EN" font, even if the
// third face in its chain has it.
bool FontLibrary::Covers(FontId font, char32_t c) const { return Face(Chain(font).front()).HasChar(c); }

std::span<const FaceId> FontLibrary::Chain(FontId font) const { return fonts_.at(font).chain; }

const std::string& FontLibrary::Language(FontId font) const { return fonts_.at(font).language; }

// Faces are held by pointer, so the reference survives later loads. An unknown id throws
// std::out_of_range, as it does in Chain and Language.
const FontFace& FontLibrary::Face(FaceId face) const { return *faces_.at(face); }

}  // namespace lw
