// Light hinting keeps stems crisp vertically without moving glyphs sideways
// away from the unhinted advances HarfBuzz positioned them with.
#include "engine/text/glyph_raster.h"

#include "engine/text/font_face.h"

namespace lw {

const AtlasGlyph* CachedGlyph(const FontLibrary& fonts, GlyphAtlas& atlas, const GlyphKey& key) {
    if (const AtlasGlyph* known = atlas.Find(key)) return known;
    FT_Face face = fonts.Face(key.face).ft;
    const bool rendered = FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(key.pixelSize)) == 0 &&
                          FT_Load_Glyph(face, key.glyph, FT_LOAD_TARGET_LIGHT) == 0 &&
                          FT_Render_Glyph(face->glyph, FT_RENDER_MODE_LIGHT) == 0 &&
                          face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && face->glyph->bitmap.pitch >= 0;
    if (!rendered) return atlas.Insert(key, 0, 0, 0, nullptr, 0, 0);  // remembered as blank
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    return atlas.Insert(key, static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), bitmap.pitch,
                        bitmap.buffer, face->glyph->bitmap_left, face->glyph->bitmap_top);
}

}  // namespace lw
