// Rasterises a glyph with FreeType into the atlas the first time it is drawn.
#pragma once

#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"

namespace lw {

// The atlas entry of `key`, rendering it on a miss; nullptr when it cannot be
// stored (larger than a page).
const AtlasGlyph* CachedGlyph(const FontLibrary& fonts, GlyphAtlas& atlas, const GlyphKey& key);

}  // namespace lw
