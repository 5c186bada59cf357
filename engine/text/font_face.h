// The FreeType and HarfBuzz handles behind a FaceId, shared by the shaper and
// the rasteriser of this folder only.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <filesystem>
#include <string>

namespace lw {

struct FontFace {
    std::filesystem::path file;
    int index = 0;
    FT_Face ft = nullptr;       // rasterising; its pixel size is set per glyph
    hb_font_t* hb = nullptr;    // shaping; its scale is set per call

    bool HasChar(char32_t c) const { return FT_Get_Char_Index(ft, c) != 0; }
};

}  // namespace lw
